#pragma once

#include <QString>
#include <QStringList>

class Profile;

// The most recently opened or saved documents, newest first, kept in the
// profile section "Recent File List" as File1..File4.
class CRecentFileList {
public:
    static constexpr int kSize = 4;

    explicit CRecentFileList(Profile& profile);

    int Count() const { return int(m_paths.size()); }
    // "" for an index that holds no file.
    QString Path(int index) const;
    // Puts path first (once); the oldest falls off a full list.
    void Add(const QString& path);
    // For a file that could not be opened any more.
    void Remove(const QString& path);

    // The menu text of entry index: "&1 /home/ann/show.rps", long folders
    // shortened in the middle.
    QString MenuText(int index) const;

private:
    void Save();

    Profile& m_profile;
    QStringList m_paths;
};
