/*
 * Checks the text form of a recovery note and the folder store that keeps a document copy beside
 * such a note. The RecoveryInfo tests send values through FormatRecoveryInfo and
 * ParseRecoveryInfo. Most store tests build a RecoveryStore on a TempDir, write copies and compare
 * the names left in the folder with an exact list. A copy is a pair of files sharing one name,
 * .rps for the bytes and .where for the note, and a listed entry carries info when both halves are
 * usable. The written times are fixed numbers, so order and age do not depend on the clock.
 */
#include "base/RecoveryStore.h"
#include "base/RecoveryInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The title is the last part of the path, so "/a/new.rps" gives "new.rps"; an empty path stands
// for a document with no file yet and gives "Untitled". The disk field keeps its default.
RecoveryInfo MakeInfo(const std::string& path, std::int64_t writtenAt)
{
    RecoveryInfo info;
    info.documentPath = path;
    info.title = path.empty() ? "Untitled" : fs::path(path).filename().string();
    info.writtenAt = writtenAt;
    return info;
}

const std::vector<std::uint8_t> kDocument = {0xd0, 0xcf, 0x11, 0xe0, 1, 2, 3};

} // namespace

TEST(RecoveryInfo, ReadsBackWhatItWrites)
{
    RecoveryInfo withStamp = MakeInfo("/home/ann/show.rps", 1798800000);
    // Formatting puts these five values on the disk line in this order, with true as 1. Without a
    // stamp the line is just "disk 0".
    withStamp.disk = {true, 2049, 1234567, 4096, 1798799000123456789};
    // A raw newline would end the path line early and a bare backslash would start an escape, so
    // both have to be escaped on writing and restored on reading.
    RecoveryInfo odd = MakeInfo("/home/ann/two\nlines\\and a backslash.rps", 0);
    odd.title = "two\nlines\\and a backslash.rps";
    for (const RecoveryInfo& info : {MakeInfo("", 1798800000), withStamp, odd}) {
        const std::string text = FormatRecoveryInfo(info);
        EXPECT_EQ(ParseRecoveryInfo(text), info) << text;
    }
    // The exact text is pinned as well, because a round trip alone would still pass if both
    // functions changed together, and notes already on disk could then no longer be read.
    EXPECT_EQ(FormatRecoveryInfo(withStamp), "Slidewright recovery 1\npath /home/ann/show.rps\ntitle show.rps\n"
                                             "written 1798800000\ndisk 1 2049 1234567 4096 1798799000123456789\n");
}

TEST(RecoveryInfo, RefusesWhatItNeverWrites)
{
    const std::string head = "Slidewright recovery 1\n";
    const std::string rest = "title a.rps\nwritten 5\ndisk 0\n";
    // Each case spoils one thing. The third lacks just the final newline, which shows that a line
    // cut short is refused even when its words look whole. The last has 16384 letters in its
    // title, so the words around them push it past the limit.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "the file is empty"},
        {"Slidewright recovery 2\n" + rest, "the first line is not \"Slidewright recovery 1\""},
        {head + "title a.rps\nwritten 5\ndisk 0", "line 4 is cut short"},
        {head + rest + "colour red\n", "line 5: an unknown line \"colour\""},
        {head + rest + "title b.rps\n", "line 5: a second title line"},
        {head + "title a.rps\nwritten 5x\ndisk 0\n", "line 3: \"5x\" is no number"},
        {head + "title a.rps\nwritten -\ndisk 0\n", "line 3: \"-\" is no number"},
        {head + "title a.rps\nwritten 99999999999999999999\ndisk 0\n", "line 3: \"99999999999999999999\" is no number"},
        {head + "title a\\x.rps\nwritten 5\ndisk 0\n", "line 2: a backslash stands before no \\\\ or n"},
        {head + "title a.rps\nwritten 5\ndisk 1 2 3\n", "line 4: the disk line holds 0, or 1 and four numbers"},
        {head + "path \n" + rest, "line 2: an empty path"},
        {head + "title a.rps\nwritten\ndisk 0\n", "line 3 holds no value"},
        {head + "title a.rps\ndisk 0\n", "the title, written or disk line is missing"},
        {head + "title " + std::string(kMaxRecoveryInfoSize, 'a') + "\n", "more than 16384 bytes"},
    };
    for (const auto& one : cases) {
        try {
            ParseRecoveryInfo(one.text);
            ADD_FAILURE() << "read: " << one.text.substr(0, 80);
        } catch (const RecoveryInfoError& error) {
            EXPECT_EQ(error.what(), one.error);
        }
    }
}

TEST(RecoveryStore, WritesACopyAndWhereItBelongsInAPrivateFolder)
{
    TempDir dir;
    // None of these three levels exists yet, so Write has to create the parents too.
    const RecoveryStore store((dir.Path() / "state" / "slidewright" / "recovery").string());
    const std::string name = store.NewName("show.rps");
    EXPECT_EQ(name.rfind("show-", 0), 0u) << name;
    const RecoveryInfo info = MakeInfo("/home/ann/show.rps", 1798800000);
    ASSERT_TRUE(store.Write(name, kDocument, info));

    // Owner-only access matters because the folder holds the content of the user's documents.
    EXPECT_EQ(fs::status(store.Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(store.CopyPath(name)), kDocument);
    // An exact list also shows that no temporary file stays behind.
    EXPECT_EQ(FolderNames(store.Folder()), (std::vector<std::string>{name + ".rps", name + ".where"}));
    const std::vector<RecoveryStore::Entry> entries = store.List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, name);
    ASSERT_TRUE(entries[0].info);
    EXPECT_EQ(*entries[0].info, info);

    // Written again: the same two files, the new content.
    ASSERT_TRUE(store.Write(name, std::vector<std::uint8_t>{9}, info));
    EXPECT_EQ(ReadFileBytes(store.CopyPath(name)), std::vector<std::uint8_t>{9});
    store.Remove(name);
    EXPECT_TRUE(FolderNames(store.Folder()).empty());
}

// Two documents called the same, one untitled after another: never one copy.
TEST(RecoveryStore, NamesNeverCollide)
{
    TempDir dir;
    const RecoveryStore store(dir.Path().string());
    const std::string first = store.NewName("show.rps");
    ASSERT_TRUE(store.Write(first, kDocument, MakeInfo("/a/show.rps", 1)));
    const std::string second = store.NewName("show.rps");
    EXPECT_NE(first, second);
    // Nothing is written between the two untitled requests, so a name cannot be kept unique just
    // by looking at which files exist.
    const std::string untitled = store.NewName("Untitled");
    EXPECT_NE(untitled, store.NewName("Untitled"));
    // A title that is no plain name gives one all the same.
    const std::string odd = store.NewName("../.hidden name\n.rps");
    // A slash could lead out of the folder, and a leading dot would hide the copy from ordinary
    // listings.
    EXPECT_EQ(odd.find('/'), std::string::npos);
    EXPECT_NE(odd.front(), '.');
}

TEST(RecoveryStore, NeverWritesOverTheDocument)
{
    TempDir dir;
    const RecoveryStore store(dir.Path().string());
    const fs::path document = dir.WriteText("show-1.rps", "the user's file");
    // The name "show-1" makes the copy path show-1.rps in this folder, which is the very file the
    // note names as the document. Write has to fail before it touches that file.
    const Result written = store.Write("show-1", kDocument, MakeInfo(document.string(), 1));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.GetMessage(), "the recovery copy would replace " + document.string());
    EXPECT_EQ(ReadFileText(document), "the user's file");
}

// Oldest first; a damaged or half copy is listed last with its reason and
// can be moved aside whole.
TEST(RecoveryStore, ListsCopiesAndSetsTheUnreadableAside)
{
    TempDir dir;
    const RecoveryStore store(dir.Path().string());
    // Neither the order of writing nor the alphabet gives the expected "old", "new"; that comes
    // from the times 100 and 300.
    ASSERT_TRUE(store.Write("new", kDocument, MakeInfo("/a/new.rps", 300)));
    ASSERT_TRUE(store.Write("old", kDocument, MakeInfo("", 100)));
    dir.WriteText("damaged.rps", "x");
    dir.WriteText("damaged.where", "Slidewright recovery 1\ntitle a\n");
    // Its time of 200 lies between the other two, yet it is listed after both, because an entry
    // without its copy does not take part in the order by time.
    dir.WriteText("alone.where", FormatRecoveryInfo(MakeInfo("/a/alone.rps", 200)));
    // This must show up neither as a copy nor as a damaged one.
    dir.WriteText(".new.rps.X12345", "a save's temporary file");

    const std::vector<RecoveryStore::Entry> entries = store.List();
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name + (entry.info ? "" : " (" + entry.error + ")"));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "old", "new", "alone (the copy alone.rps is missing)",
                         "damaged (damaged.where is damaged: the title, written or disk line is missing)"}));

    std::string movedTo;
    ASSERT_TRUE(store.SetAside("damaged", movedTo));
    EXPECT_EQ(movedTo, (dir.Path() / "unreadable").string());
    EXPECT_EQ(FolderNames(movedTo), (std::vector<std::string>{"damaged.rps", "damaged.where"}));
    // The folder "unreadable" exists by now and this entry has one file instead of two; neither
    // may make the move fail.
    ASSERT_TRUE(store.SetAside("alone", movedTo));
    EXPECT_EQ(FolderNames(movedTo), (std::vector<std::string>{"alone.where", "damaged.rps", "damaged.where"}));
    // The folder "unreadable" lies inside the store's own folder and must not be listed as an
    // entry.
    EXPECT_EQ(store.List().size(), 2u);
}

TEST(RecoveryStore, DropsOnlyCopiesPastTheirAge)
{
    TempDir dir;
    const RecoveryStore store(dir.Path().string());
    const std::int64_t day = 24 * 60 * 60;
    const std::int64_t now = 1798800000;
    // The limit is 1798800000 - 2592000 = 1796208000. "month" is one second older and goes; "edge"
    // lies exactly on it and stays.
    ASSERT_TRUE(store.Write("month", kDocument, MakeInfo("", now - 30 * day - 1)));
    ASSERT_TRUE(store.Write("edge", kDocument, MakeInfo("", now - 30 * day)));
    ASSERT_TRUE(store.Write("today", kDocument, MakeInfo("", now)));
    // No time can be read from this note, so its age is unknown and it is kept.
    dir.WriteText("damaged.where", "not ours\n");
    EXPECT_EQ(store.DropOlderThan(now, 30 * day), std::vector<std::string>{"month"});
    EXPECT_EQ(FolderNames(dir.Path()),
              (std::vector<std::string>{"damaged.where", "edge.rps", "edge.where", "today.rps", "today.where"}));
}

TEST(RecoveryStore, RefusesAFolderThatIsALinkOrNoFolder)
{
    TempDir dir;
    fs::create_directory(dir.File("elsewhere"));
    // The link leads to a real folder, so a check that follows links would accept it. The last
    // line of the test shows that nothing was written through it.
    fs::create_directory_symlink(dir.File("elsewhere"), dir.File("linked"));
    dir.WriteText("file", "");
    EXPECT_EQ(RecoveryStore(dir.File("linked").string()).Write("a", kDocument, MakeInfo("", 1)).GetMessage(),
              dir.File("linked").string() + " is not a folder");
    EXPECT_FALSE(RecoveryStore(dir.File("file").string()).Prepare());
    EXPECT_TRUE(FolderNames(dir.File("elsewhere")).empty());
}

TEST(RecoveryStore, LivesInTheUsersStateFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer serves just to tell a variable that was unset from one that was set but empty.
    const std::string saved = state ? state : "";
    setenv("XDG_STATE_HOME", "/state", 1);
    EXPECT_EQ(RecoveryStore::DefaultFolder(), "/state/slidewright/recovery");
    // Relative is no state folder: the default under the home folder.
    setenv("XDG_STATE_HOME", "state", 1);
    // The environment is read anew on each call, or this would still give "/state". HOME has to be
    // set here.
    EXPECT_EQ(RecoveryStore::DefaultFolder(), std::string(std::getenv("HOME")) + "/.local/state/slidewright/recovery");
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
