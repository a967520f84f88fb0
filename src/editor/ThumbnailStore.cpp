/*
 * Keeps thumbnails as PNG files in a shared folder tree, each named by the MD5 of the picture's
 * file URI. Write puts the URI and the picture's modification time into the PNG's text, and Read
 * returns an image only when both still match, so a changed picture counts as a miss. Both build
 * the path and the URI with the same helpers, and must keep doing so.
 */
#include "editor/ThumbnailStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kMTimeKey[] = "Thumb::MTime";
// A stored file claiming more than this is no thumbnail of ours or anyone's.
constexpr int kLargestStoredSide = 1024;

bool IsKeptInUri(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!$&'()*+,-./:=@_~").contains(char(c));
}

const QFile::Permissions kUserOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

ThumbnailStore::ThumbnailStore(QString root) : m_root(std::move(root)) {}

QString ThumbnailStore::DefaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails");
}

QByteArray ThumbnailStore::FileUri(const QString& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    for (const char byte : QFile::encodeName(absolutePath)) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsKeptInUri(c)) {
            uri.append(byte);
        } else {
            uri.append('%');
            uri.append(kHex[c >> 4]);
            uri.append(kHex[c & 0xF]);
        }
    }
    return uri;
}

QString ThumbnailStore::FolderFor(int side) const
{
    return m_root + (side > kNormalSide ? QStringLiteral("/large") : QStringLiteral("/normal"));
}

QString ThumbnailStore::ThumbnailPath(const QString& absolutePath, int side) const
{
    const QByteArray md5 = QCryptographicHash::hash(FileUri(absolutePath), QCryptographicHash::Md5).toHex();
    return FolderFor(side) + QLatin1Char('/') + QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage ThumbnailStore::Read(const QString& absolutePath, qint64 mtime, int side) const
{
    QImageReader reader(ThumbnailPath(absolutePath, side), "png");
    // Read from the header, so a missing file or an oversized claim is turned away before any
    // pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestStoredSide || size.height() > kLargestStoredSide)
        return QImage();
    // The reader's own text() splits keys at their first colon, so the keys
    // are read from the image.
    const QImage image = reader.read();
    // The stored URI is a URL, UTF-8 by its format.
    if (image.text(QLatin1String(kUriKey)).toUtf8() != FileUri(absolutePath) ||
        image.text(QLatin1String(kMTimeKey)) != QString::number(mtime))
        return QImage();
    return image;
}

bool ThumbnailStore::MakeFolders(int side) const
{
    QDir dir;
    // The cache folder itself is the system's business; the thumbnails'
    // folders are the user's alone.
    if (!dir.mkpath(QFileInfo(m_root).absolutePath()))
        return false;
    // The root comes first, as mkdir makes one level only. Folders that exist keep their
    // permissions.
    for (const QString& folder : {m_root, FolderFor(side)}) {
        if (!dir.exists(folder) && !dir.mkdir(folder, kUserOnlyFolder))
            return false;
    }
    return true;
}

bool ThumbnailStore::Write(const QString& absolutePath, qint64 mtime, const QImage& thumbnail, int side) const
{
    if (thumbnail.isNull() || !MakeFolders(side))
        return false;
    // The temporary file lies beside the target, so the rename stays within one folder; early
    // returns leave its removal to the destructor.
    const QString target = ThumbnailPath(absolutePath, side);
    // A temporary file is made user-only (0600).
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    // A copy, so the texts do not end up in the caller's image.
    QImage image = thumbnail;
    image.setText(QLatin1String(kUriKey), QString::fromLatin1(FileUri(absolutePath)));
    image.setText(QLatin1String(kMTimeKey), QString::number(mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("Slidewright"));
    QImageWriter writer(&temp, "png");
    // Flushed before the rename, so the target name does not show a partly written file.
    if (!writer.write(image) || !temp.flush())
        return false;
    temp.close();
    // This rename replaces an older thumbnail, which QFile::rename would refuse to do.
    std::error_code error;
    // The file system's own encoding of the names, as bytes.
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error)
        return false;
    // The file now goes by the target name, so there is no temporary one left to remove.
    temp.setAutoRemove(false);
    return true;
}
