/*
 * Checks the table that ties members of EditorSettings to sections and keys of a profile, and the
 * functions that load and save one setting through it. The table is compared with a separate list
 * of keys and defaults, then with the keys used by the file dialogs. Loading and saving run on a
 * profile in memory, so each test starts from an empty one.
 */
#include "base/EditorSettings.h"
#include "base/MemoryProfile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <variant>

namespace {

// What stored profiles hold: each key with the value it means when missing.
struct StoredKey {
    const char* section;
    const char* key;
    // Comparing variants also compares the type held, so a number listed as text fails even if
    // both mean empty.
    std::variant<int, std::string> initial;
};

// Written out by hand instead of taken from kEditorKeys, so that a renamed key or a changed
// default fails here. Such a change would alter what existing profiles mean. "Color" appears under
// two sections, once as a number and once as text, so a key is identified only together with its
// section.
const StoredKey kStoredKeys[] = {
    {"Editor", "WidthType", 130},
    {"Editor", "WidthDur", 58},
    {"Editor", "WidthRef", 260},
    {"Editor", "WidthLink", 260},
    {"Editor", "Thumbnails", 1},
    {"Editor", "UndoLimit", 1000},
    {"Editor", "AutosaveSeconds", 60},
    {"Editor", "Color", 0},
    {"Editor", "PlayDim", 0},
    {"Editor", "PreviewGeometry", std::string()},
    {"Settings", "Color", std::string()},
    {"Settings", "WebFolder", std::string()},
    {"Video", "FramesPerSecond", 10},
    {"Dock", "State", std::string()},
    {"Dock", "Geometry", std::string()},
    {"Dock", "StatusBar", 1},
    {"Recent File List", "File1", std::string()},
    {"Recent File List", "File2", std::string()},
    {"Recent File List", "File3", std::string()},
    {"Recent File List", "File4", std::string()},
};

// Reads the default from a freshly made EditorSettings through the entry's member pointer. A null
// number marks a text entry, so text must be set whenever number is not.
std::variant<int, std::string> DefaultOf(const SettingKey<EditorSettings>& entry)
{
    const EditorSettings defaults;
    if (entry.number)
        return defaults.*entry.number;
    return defaults.*entry.text;
}

} // namespace

TEST(EditorSettings, TheTableListsEveryStoredKeyOnceWithItsDefault)
{
    std::set<std::pair<std::string, std::string>> listed;
    for (const SettingKey<EditorSettings>& entry : kEditorKeys) {
        // Stops the test before a null section reaches the std::string constructor on the next
        // line.
        ASSERT_NE(entry.section, nullptr) << entry.key;
        // emplace reports false when the pair is already in the set, which is how a duplicate is
        // found.
        EXPECT_TRUE(listed.emplace(entry.section, entry.key).second) << entry.section << "/" << entry.key;
    }
    // With equal sizes and no duplicates, finding every stored key below proves that the table
    // holds no others.
    ASSERT_EQ(std::size(kEditorKeys), std::size(kStoredKeys));
    for (const StoredKey& stored : kStoredKeys) {
        const auto* entry = std::find_if(std::begin(kEditorKeys), std::end(kEditorKeys), [&](const auto& line) {
            return std::string(line.section) == stored.section && std::string(line.key) == stored.key;
        });
        // Must stop the test here, because the next check dereferences the entry.
        ASSERT_NE(entry, std::end(kEditorKeys)) << stored.section << "/" << stored.key;
        EXPECT_EQ(DefaultOf(*entry), stored.initial) << stored.section << "/" << stored.key;
    }
}

TEST(EditorSettings, NoFileDialogPurposeSharesAKeyWithTheTable)
{
    std::set<std::string> purposes;
    for (const char* purpose : kFilePurposes) {
        EXPECT_TRUE(purposes.insert(purpose).second) << purpose;
        // Each purpose takes up two keys, its own name and that name with the suffix; a table
        // entry clashes only if it is also in the file dialog section.
        for (const std::string& key : {std::string(purpose), std::string(purpose) + kFileNameSuffix})
            for (const SettingKey<EditorSettings>& entry : kEditorKeys)
                EXPECT_FALSE(entry.section == std::string(kFileDialogSection) && key == entry.key) << key;
    }
}

TEST(EditorSettings, OneSettingIsReadHeldToItsRangeAndWrittenAlone)
{
    MemoryProfile profile;
    // The profile is still empty, so both calls give the defaults.
    EXPECT_EQ(LoadSetting(profile, kEditorKeys, &EditorSettings::undoLimit), 1000);
    EXPECT_EQ(LoadSetting(profile, kEditorKeys, &EditorSettings::recentFile2), "");

    // Limits are held at both ends on loading: 0 is raised to 1, 250 stays, and one above the
    // largest comes back as the largest.
    for (const auto& [stored, held] : {std::pair{0, 1}, {250, 250}, {kLargestUndoLimit + 1, kLargestUndoLimit}}) {
        profile.WriteProfileInt("Editor", "UndoLimit", stored);
        EXPECT_EQ(LoadSetting(profile, kEditorKeys, &EditorSettings::undoLimit), held) << stored;
    }
    profile.WriteProfileInt("Editor", "AutosaveSeconds", -5);
    EXPECT_EQ(LoadSetting(profile, kEditorKeys, &EditorSettings::autosaveSeconds), 0);
    profile.WriteProfileInt("Editor", "WidthRef", 99999);
    EXPECT_EQ(LoadSetting(profile, kEditorKeys, &EditorSettings::widthReference), kWidestColumn);

    // The index counts from 0 and the stored names from 1, so element 2 is written as File3.
    SaveSetting(profile, kEditorKeys, kRecentFiles[2], "/shows/third.rps");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File3", ""), "/shows/third.rps");
    EXPECT_FALSE(profile.Contains("Recent File List", "File1")) << "only the one key is written";
    // This is the numeric Color under Editor; the text key of the same name under Settings must
    // stay absent.
    SaveSetting(profile, kEditorKeys, &EditorSettings::lastCustomColor, 0x123456);
    EXPECT_EQ(profile.GetProfileInt("Editor", "Color", 0), 0x123456);
    EXPECT_FALSE(profile.Contains("Settings", "Color"));
}
