#include "preview/PictureName.h"

#include "base/ui/CoreText.h"

#include "base/PercentEncoding.h"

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

// The path of a URL reference as a browser takes it: before any "?" or "#",
// each "%" and two hex digits one byte (UTF-8), any other "%" itself.
QString DecodeUrlPath(const QString& reference)
{
    const qsizetype query = reference.indexOf(QLatin1Char('?'));
    const qsizetype fragment = reference.indexOf(QLatin1Char('#'));
    qsizetype end = reference.size();
    for (const qsizetype at : {query, fragment}) {
        if (at >= 0 && at < end)
            end = at;
    }
    // A link's escapes stand for UTF-8 bytes.
    return QString::fromStdString(PercentDecode(reference.left(end).toStdString()));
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

// The decoded reading first, then the name as written.
PictureLookup LookUp(const QString& asUrl, const QString& written)
{
    PictureLookup lookup;
    lookup.asUrl = QDir::cleanPath(asUrl);
    const bool urlFound = IsFile(asUrl);
    const bool writtenFound = IsFile(written) && QDir::cleanPath(written) != lookup.asUrl;
    if (urlFound) {
        lookup.path = lookup.asUrl;
        lookup.bothExist = writtenFound;
    } else if (writtenFound) {
        lookup.path = QDir::cleanPath(written);
        lookup.asWritten = true;
    }
    return lookup;
}

PictureLookup FindFileUrl(const QString& text, const QDir& folder)
{
    QString decoded = QUrl(text).toLocalFile(); // //host/a/b.jpg for a host
    if (QUrl(text).host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        decoded = QUrl(text).path(QUrl::FullyDecoded);
    return LookUp(InFolder(decoded, folder), InFolder(GetWrittenPath(text), folder));
}

PictureLookup FindRemoteCopy(const QString& url, const QDir& folder)
{
    PictureLookup lookup;
    const QString fileName = QUrl(url).fileName();
    if (fileName.isEmpty())
        return lookup;
    const QString inImage = folder.filePath(QStringLiteral("image/") + fileName);
    lookup.asUrl = IsFile(inImage) ? inImage : folder.filePath(fileName);
    if (IsFile(lookup.asUrl))
        lookup.path = QDir::cleanPath(lookup.asUrl);
    return lookup;
}

bool IsWebUrl(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString Normalize(const std::string& name)
{
    QString text = FromCoreText(name).trimmed();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

} // namespace

PictureLookup FindPictureFile(const std::string& name, const QString& scriptFolder)
{
    const QString text = Normalize(name);
    const QDir folder(scriptFolder);
    if (IsFileUrl(text))
        return FindFileUrl(text, folder);
    if (IsWebUrl(text))
        return FindRemoteCopy(text, folder);
    return LookUp(InFolder(DecodeUrlPath(text), folder), InFolder(text, folder));
}

QString ResolvePictureName(const std::string& name, const QString& scriptFolder, QString* problem)
{
    const PictureLookup lookup = FindPictureFile(name, scriptFolder);
    if (!lookup.path.isEmpty())
        return lookup.path;
    if (problem) {
        const QString text = Normalize(name);
        *problem = IsWebUrl(text)
                       ? QStringLiteral("picture %1 is on the network and no copy is next to the script").arg(text)
                       : QStringLiteral("picture not found: %1").arg(lookup.asUrl);
    }
    return {};
}
