#include "preview/PictureName.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// "file:///a/b.jpg" and "file://localhost/a/b.jpg" name /a/b.jpg. Our
// scripts percent-encode "%" and control characters in the path, so the
// decoded path comes first; an older or hand-written script with a bare
// "%" in a name still finds the file through the path as written.
QString ResolveFileUrl(const QString& url)
{
    QString path = url.mid(7);
    if (path.startsWith(QLatin1String("localhost/"), Qt::CaseInsensitive))
        path = path.mid(9);
    if (!path.contains(QLatin1Char('%')))
        return path;
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    return IsFile(decoded) ? decoded : path;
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
    if (text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        path = ResolveFileUrl(text);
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
