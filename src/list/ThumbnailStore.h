#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The desktop's shared thumbnail cache on disk: PNGs in
// thumbnails/normal (at most 128 pixels a side) and thumbnails/large (256)
// of the user's cache folder, named by the MD5 of the picture's file URI and
// holding that URI and the picture's modification time (Thumb::URI,
// Thumb::MTime), so the file manager's thumbnails serve the list and the
// list's serve the file manager. A thumbnail whose time differs from the
// file's is stale. The thumbnails' folders are used only when they are real
// folders of the user's own (a symbolic link is not followed; an absent one
// is made 0700); a stored file is opened without waiting and without
// following a link, and read only when it is a regular file, so nothing
// planted there holds a reader or is written through. New ones are written
// to a temporary file in the same folder and renamed over the name,
// user-only (0600).
class ThumbnailStore {
public:
    static constexpr int kNormalSide = 128;
    static constexpr int kLargeSide = 256;

    // root: the thumbnails folder; the default is the user's
    // ($XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails).
    explicit ThumbnailStore(QString root = DefaultRoot());

    static QString DefaultRoot();
    // file:// and the absolute path's bytes, percent-encoded but for
    // letters, digits and !$&'()*+,-./:=@_~ (capital hex digits).
    static QByteArray FileUri(const QString& absolutePath);
    // Where the thumbnail of absolutePath of the given side (kNormalSide or
    // kLargeSide) is kept.
    QString ThumbnailPath(const QString& absolutePath, int side) const;

    // The stored thumbnail of absolutePath made from its version of mtime
    // (seconds); a null image when there is none, it is unreadable or stale.
    QImage Read(const QString& absolutePath, qint64 mtime, int side) const;
    // Stores thumbnail (already at most side pixels a side); false when the
    // folder or file cannot be written, or the folder is not the user's own.
    bool Write(const QString& absolutePath, qint64 mtime, const QImage& thumbnail, int side) const;

private:
    static QString FolderName(int side);
    static QString FileName(const QString& absolutePath);
    // The folder of side as an open descriptor the caller closes; -1 when
    // it (or the thumbnails folder) is absent and not to be made, or not
    // the user's own real folder.
    int OpenFolder(int side, bool create) const;

    QString m_root;
};
