#include "list/ThumbnailStore.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kMTimeKey[] = "Thumb::MTime";
// A stored file claiming more than this is no thumbnail of ours or anyone's.
constexpr int kLargestStoredSide = 1024;
// A PNG of kLargestStoredSide a side, with room to spare.
constexpr qint64 kLargestStoredFile = qint64{8} << 20;
constexpr mode_t kUserOnlyFolder = 0700;
constexpr mode_t kUserOnlyFile = 0600;

bool IsKeptInUri(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!$&'()*+,-./:=@_~").contains(char(c));
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor over to the caller.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The folder name below parent (AT_FDCWD for a path), when it is a real
// folder of the user's own: a symbolic link, another user's folder or
// anything else is not used. With create, an absent one is made user-only.
Descriptor OpenOwnFolder(int parent, const QByteArray& name, bool create)
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Descriptor folder(openat(parent, name.constData(), kFlags));
    if (!folder.IsOpen() && errno == ENOENT && create) {
        if (mkdirat(parent, name.constData(), kUserOnlyFolder) != 0 && errno != EEXIST)
            return Descriptor();
        folder = Descriptor(openat(parent, name.constData(), kFlags));
    }
    struct stat status {};
    if (!folder.IsOpen() || fstat(folder.Get(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return Descriptor();
    return folder;
}

// The stored file name of folder, opened without waiting and without
// following a link, when it is a regular file of at most kLargestStoredFile
// bytes; its bytes, or nothing.
QByteArray ReadStoredFile(int folder, const QByteArray& name)
{
    Descriptor file(openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kLargestStoredFile)
        return QByteArray();
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t count = read(file.Get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || bytes.size() + count > kLargestStoredFile)
            return QByteArray();
        if (count == 0)
            return bytes;
        bytes.append(chunk, count);
    }
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// Writes bytes as name in folder: into a new user-only file beside it, then
// renamed over it, so a reader never sees half a thumbnail.
bool ReplaceStoredFile(int folder, const QByteArray& name, const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp =
            name + '.' + QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
        Descriptor file(
            openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kUserOnlyFile));
        if (!file.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = WriteAll(file.Get(), bytes);
        file = Descriptor();
        if (written && renameat(folder, temp.constData(), folder, name.constData()) == 0)
            return true;
        unlinkat(folder, temp.constData(), 0);
        return false;
    }
    return false;
}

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

QString ThumbnailStore::FolderName(int side)
{
    return side > kNormalSide ? QStringLiteral("large") : QStringLiteral("normal");
}

QString ThumbnailStore::FileName(const QString& absolutePath)
{
    const QByteArray md5 = QCryptographicHash::hash(FileUri(absolutePath), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(md5) + QStringLiteral(".png");
}

QString ThumbnailStore::ThumbnailPath(const QString& absolutePath, int side) const
{
    return m_root + QLatin1Char('/') + FolderName(side) + QLatin1Char('/') + FileName(absolutePath);
}

int ThumbnailStore::OpenFolder(int side, bool create) const
{
    if (create) {
        // The cache folder itself is the system's business; the thumbnails'
        // folders are the user's alone.
        if (!QDir().mkpath(QFileInfo(m_root).absolutePath()))
            return -1;
    }
    const Descriptor root = OpenOwnFolder(AT_FDCWD, QFile::encodeName(m_root), create);
    if (!root.IsOpen())
        return -1;
    return OpenOwnFolder(root.Get(), QFile::encodeName(FolderName(side)), create).Release();
}

QImage ThumbnailStore::Read(const QString& absolutePath, qint64 mtime, int side) const
{
    const Descriptor folder(OpenFolder(side, false));
    if (!folder.IsOpen())
        return QImage();
    QByteArray bytes = ReadStoredFile(folder.Get(), QFile::encodeName(FileName(absolutePath)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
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

bool ThumbnailStore::Write(const QString& absolutePath, qint64 mtime, const QImage& thumbnail, int side) const
{
    if (thumbnail.isNull())
        return false;
    QImage image = thumbnail;
    image.setText(QLatin1String(kUriKey), QString::fromLatin1(FileUri(absolutePath)));
    image.setText(QLatin1String(kMTimeKey), QString::number(mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("Slidewright"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return false;
    const Descriptor folder(OpenFolder(side, true));
    return folder.IsOpen() && ReplaceStoredFile(folder.Get(), QFile::encodeName(FileName(absolutePath)), bytes);
}
