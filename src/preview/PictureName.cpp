#include "preview/PictureName.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsFileUrl(const QString& text)
{
    return text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// A relative path is read in the script's folder, never the working one.
QString InFolder(const QString& path, const QDir& folder)
{
    return path.isEmpty() || QDir::isAbsolutePath(path) ? path : folder.filePath(path);
}

// The path of a file URL as written, without decoding: "file:///a/b.jpg",
// "file:/a/b.jpg" and "file://localhost/a/b.jpg" give /a/b.jpg, another
// host the network form //host/a/b.jpg, "file:b.jpg" b.jpg.
QString GetWrittenPath(const QString& url)
{
    QString path = url.mid(5);
    if (path.startsWith(QLatin1String("//localhost/"), Qt::CaseInsensitive))
        path = path.mid(11);
    else if (path.startsWith(QLatin1String("///")))
        path = path.mid(2);
    return path;
}

// Our scripts percent-encode "%" and control characters in the path, so the
// decoded path comes first; an older or hand-written script with a bare "%",
// "#" or "?" in a name still finds the file through the path as written.
QString ResolveFileUrl(const QString& text, const QDir& folder)
{
    const QUrl url(text);
    QString decoded = url.toLocalFile(); // //host/a/b.jpg for a host
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        decoded = url.path(QUrl::FullyDecoded);
    decoded = InFolder(decoded, folder);
    if (IsFile(decoded))
        return decoded;
    const QString written = InFolder(GetWrittenPath(text), folder);
    return IsFile(written) || decoded.isEmpty() ? written : decoded;
}

QString ResolveRemoteUrl(const QString& url, const QDir& folder)
{
    const QString fileName = QUrl(url).fileName();
    if (fileName.isEmpty())
        return {};
    const QString inImage = folder.filePath(QStringLiteral("image/") + fileName);
    return IsFile(inImage) ? inImage : folder.filePath(fileName);
}

} // namespace

QString ResolvePictureName(const std::string& name, const QString& scriptFolder, QString* problem)
{
    QString text = QString::fromStdString(name).trimmed();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir folder(scriptFolder);
    QString path;
    bool remote = false;
    if (IsFileUrl(text)) {
        path = ResolveFileUrl(text, folder);
    } else if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
               text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        remote = true;
        path = ResolveRemoteUrl(text, folder);
    } else {
        path = folder.filePath(text);
    }
    if (IsFile(path))
        return QDir::cleanPath(path);
    if (problem) {
        *problem = remote ? QStringLiteral("picture %1 is on the network and no copy is next to the script").arg(text)
                          : QStringLiteral("picture not found: %1").arg(QDir::cleanPath(path));
    }
    return {};
}
