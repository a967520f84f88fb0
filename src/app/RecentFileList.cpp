/*
 * Keeps up to kSize recent paths, newest first, in memory and in the profile. The constructor
 * reads the stored keys, Add and Remove write a changed list back at once, and MenuText makes the
 * menu labels.
 */
#include "app/RecentFileList.h"

#include "base/EditorSettings.h"
#include "base/ui/CoreText.h"

#include <QDir>

#include <iterator>

namespace {

constexpr int kMaxShownLength = 60;
static_assert(std::size(kRecentFiles) == CRecentFileList::kSize, "one stored key per recent file");

} // namespace

CRecentFileList::CRecentFileList(Profile& profile) : m_profile(profile)
{
    for (int i = 0; i < kSize; ++i) {
        const QString path = FromCoreText(LoadSetting(m_profile, kEditorKeys, kRecentFiles[i]));
        // Empty and repeated entries are skipped, so the list has no gaps.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths << path;
    }
}

QString CRecentFileList::Path(int index) const
{
    // An index past the end gives an empty string, which Save relies on.
    return m_paths.value(index);
}

void CRecentFileList::Add(const QString& path)
{
    // Removed first, so a file opened again moves to the top and is not listed twice.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
    Save();
}

void CRecentFileList::Remove(const QString& path)
{
    if (m_paths.removeAll(path) > 0)
        Save();
}

QString CRecentFileList::MenuText(int index) const
{
    QString shown = QDir::toNativeSeparators(Path(index));
    if (shown.size() > kMaxShownLength) {
        // Keep the file name whole and as much of the folder's start as fits.
        const qsizetype nameStart = shown.lastIndexOf(QDir::separator());
        // For 80 characters with a 20-character name part, separator included, keep is 60 - 20 - 3
        // = 37, and 37 + 3 + 20 makes 60. A very long name still leaves 3 characters of the
        // folder.
        const qsizetype keep = qMax<qsizetype>(3, kMaxShownLength - (shown.size() - nameStart) - 3);
        if (nameStart > keep)
            shown = shown.left(keep) + QStringLiteral("...") + shown.mid(nameStart);
    }
    // A doubled ampersand shows as one in a menu. This comes before the label's own ampersand is
    // added, which makes the number the shortcut key.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void CRecentFileList::Save()
{
    // Writes every key, so those beyond the list's end are emptied and a removed path does not
    // return.
    for (int i = 0; i < kSize; ++i)
        SaveSetting(m_profile, kEditorKeys, kRecentFiles[i], ToCoreText(Path(i)));
}
