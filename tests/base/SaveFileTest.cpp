/*
 * Checks how files are saved by way of a temporary file and how whole files are read under a
 * limit. A SaveFile goes through Open, Write and then Commit or CommitKeepingBackup; when it
 * replaces a file, the new bytes wait in a second file in the same folder until the commit, and
 * dropping the object removes that file. WriteFileReplacing does a save in one call. The reading
 * tests give ReadWholeFile a size limit and sometimes a signature, and expect a refusal to leave
 * the buffer empty. A Result tests true on success, and its message is compared word for word
 * where the wording matters.
 */
#include "base/SaveFile.h"
#include "base/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WatchedFifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(SaveFile, ReplacesTheTargetOnlyOnCommit)
{
    TempDir dir;
    const fs::path target = dir.WriteText("show.rp", "earlier");
    // Under the common umask 022 a new file would get 0640 wrong and come out as 0644, so the
    // check below shows that the mode is taken over from the earlier file.
    chmod(target.c_str(), 0640);
    {
        SaveFile file(target.string());
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::string_view("new text")));
        EXPECT_EQ(ReadFileText(target), "earlier"); // not before the commit
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFileText(target), "new text");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"show.rp"}));

    // Dropped without a commit: the target stays, the temporary file goes.
    {
        SaveFile file(target.string());
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::string_view("never committed")));
        // The two names are the target and the temporary file, which has to lie in the same folder
        // so that a rename can put it in place.
        EXPECT_EQ(FolderNames(dir.Path()).size(), 2u);
    }
    EXPECT_EQ(ReadFileText(target), "new text");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"show.rp"}));
}

TEST(SaveFile, FailuresNameWhatFailedAndKeepTheTarget)
{
    TempDir dir;
    const fs::path target = dir.WriteText("show.rp", "earlier");
    struct Case {
        std::string path;
        std::string message;
    };
    fs::create_directory(dir.File("folder.rp"));
    // The first path exists but is a folder, which a file cannot replace. The second has no parent
    // folder, so creating the temporary file already fails and the message ends with the system's
    // own reason.
    const std::vector<Case> cases = {
        {dir.File("folder.rp").string(), "cannot write " + dir.File("folder.rp").string() + ": it is a folder"},
        {dir.File("missing/show.rp").string(), "cannot create a temporary file beside " +
                                                   dir.File("missing/show.rp").string() +
                                                   ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const Result saved = WriteFileReplacing(c.path, std::vector<std::uint8_t>{1, 2, 3});
        EXPECT_FALSE(saved) << c.path;
        EXPECT_EQ(saved.GetMessage(), c.message);
    }

    // A full disk: the write fails, and so does everything after it.
    const std::string large(64 * 1024, 'x');
    {
        // Caps files at 4096 bytes, well below the 65536 written, to act as a full disk; that is
        // why the message says "File too large" and not that space ran out. Being declared first,
        // the limit is destroyed after the SaveFile.
        const FileSizeLimit limit(4096);
        SaveFile file(target.string());
        ASSERT_TRUE(file.Open());
        const Result written = file.Write(std::string_view(large));
        EXPECT_FALSE(written);
        EXPECT_EQ(written.GetMessage(), "cannot write " + target.string() + ": File too large");
        // A commit that went through here would replace a good file with a cut-off one.
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFileText(target), "earlier");
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"folder.rp", "show.rp"}));
}

TEST(SaveFile, KeepsTheEarlierFileAsBackupOrReplacesNothing)
{
    TempDir dir;
    const fs::path target = dir.WriteText("show.rp", "earlier");
    dir.WriteText("show.bak", "older backup");
    {
        SaveFile file(target.string());
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::string_view("second")));
        // Each content moves on by one place: "second" becomes show.rp, "earlier" becomes
        // show.bak, and "older backup" is gone.
        ASSERT_TRUE(file.CommitKeepingBackup(dir.File("show.bak").string()));
    }
    EXPECT_EQ(ReadFileText(target), "second");
    EXPECT_EQ(ReadFileText(dir.File("show.bak")), "earlier");

    // A backup name taken by a folder with something in it: nothing replaced.
    fs::remove(dir.File("show.bak"));
    // The inner folder keeps show.bak from being an empty folder that could simply be removed to
    // make room.
    fs::create_directories(dir.File("show.bak/inside"));
    SaveFile file(target.string());
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write(std::string_view("third")));
    const Result committed = file.CommitKeepingBackup(dir.File("show.bak").string());
    EXPECT_FALSE(committed);
    // Just the start is compared, as the system's reason after the colon is left open.
    EXPECT_EQ(committed.GetMessage().rfind(
                  "cannot keep the earlier " + target.string() + " as " + dir.File("show.bak").string() + ": ", 0),
              0u);
    EXPECT_EQ(ReadFileText(target), "second");
    // The SaveFile is still alive at this point, so the failed commit itself has removed the
    // temporary file, not the destructor.
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"show.bak", "show.rp"}));
}

TEST(SaveFile, LinksAreReplacedOrWrittenThrough)
{
    TempDir dir;
    const fs::path real = dir.WriteText("real.jpg", "earlier");
    fs::create_symlink(real, dir.File("link.jpg"));
    // By default the link itself is replaced by a regular file, and the file it led to keeps its
    // content.
    ASSERT_TRUE(WriteFileReplacing(dir.File("link.jpg").string(), std::vector<std::uint8_t>{'a'}));
    EXPECT_FALSE(fs::is_symlink(dir.File("link.jpg")));
    EXPECT_EQ(ReadFileText(real), "earlier");

    fs::remove(dir.File("link.jpg"));
    // The save above turned the link into a plain file, so it has to be made again.
    fs::create_symlink(real, dir.File("link.jpg"));
    // WriteThrough turns this round: the link stays and the file behind it gets the new content.
    SaveFile through(dir.File("link.jpg").string(), SaveFile::Links::WriteThrough);
    ASSERT_TRUE(through.Open());
    ASSERT_TRUE(through.Write(std::string_view("through")));
    ASSERT_TRUE(through.Commit());
    EXPECT_TRUE(fs::is_symlink(dir.File("link.jpg")));
    EXPECT_EQ(ReadFileText(real), "through");

    // A device is written in place.
    SaveFile device("/dev/null", SaveFile::Links::WriteThrough);
    // Going by a temporary file would put a plain file in the place of the device.
    ASSERT_TRUE(device.Open());
    ASSERT_TRUE(device.Write(std::string_view("gone")));
    EXPECT_TRUE(device.Commit());

    // Replacing one would take it out of its folder: refused, it stays.
    const fs::path fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    SaveFile replacing(fifo.string());
    // The refusal comes from Open, before a caller has produced any bytes to write.
    const Result opened = replacing.Open();
    EXPECT_EQ(opened.GetMessage(), fifo.string() + " is not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    // CheckSaveTarget gives the same answer without a SaveFile. A link to a regular file and a
    // name that does not exist yet both pass.
    EXPECT_EQ(CheckSaveTarget(fifo.string()).GetMessage(), fifo.string() + " is not a regular file");
    EXPECT_TRUE(CheckSaveTarget(dir.File("link.jpg").string()));
    EXPECT_TRUE(CheckSaveTarget(dir.File("absent").string()));
}

namespace {

// The process's umask as the kernel reports it, read without changing it.
std::string UmaskLine()
{
    // The umask call can only report the mask by setting it, which is the very thing this test
    // looks for, so the kernel's status text is read instead. Without such a line the result is
    // empty, and the test stops on that.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return line;
    return {};
}

} // namespace

// Saves run on worker threads, so a save must never touch the process-wide
// umask: a file another thread creates meanwhile would get mode 0666.
TEST(SaveFile, NewFilesTakeTheUmaskWithoutChangingIt)
{
    TempDir dir;
    // The mask is set before the expected line is read and before the watcher starts, or the
    // watcher would count this change too.
    const mode_t earlier = umask(022);
    const std::string expected = UmaskLine();
    ASSERT_FALSE(expected.empty());
    std::atomic<bool> done = false;
    std::atomic<int> changes = 0;
    std::thread watcher([&] {
        while (!done)
            if (UmaskLine() != expected)
                ++changes;
    });
    const std::string target = dir.File("new.rp").string();
    // A short change is seen only if the watcher happens to read during it, hence the many rounds;
    // the first sighting ends them. No round commits, so new.rp stays absent and each Open is that
    // of a new file.
    for (int i = 0; i < 20000 && changes == 0; ++i) {
        SaveFile file(target);
        ASSERT_TRUE(file.Open());
    }
    done = true;
    watcher.join();
    EXPECT_EQ(changes, 0);

    ASSERT_TRUE(WriteFileReplacing(target, std::vector<std::uint8_t>{'a'}));
    // The mode is 0666 without the bits of 022, which gives 0644; with 077 below it gives 0600.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0644));
    umask(077);
    ASSERT_TRUE(WriteFileReplacing(dir.File("private.rp").string(), std::vector<std::uint8_t>{'a'}));
    EXPECT_EQ(fs::status(dir.File("private.rp")).permissions() & fs::perms::all, fs::perms(0600));
    // The mask belongs to the whole process, so later tests would inherit the strict one.
    umask(earlier);
}

TEST(WholeFile, ReadsToTheEndWithinItsLimitAndSignature)
{
    TempDir dir;
    const std::vector<std::uint8_t> content(100000, 7);
    const fs::path path = dir.Write("data.bin", content);
    std::vector<std::uint8_t> bytes;
    // A file of exactly the limit is still read; one byte less, as in the next call, is refused.
    ASSERT_TRUE(ReadWholeFile(path.string(), 100000, bytes));
    EXPECT_EQ(bytes, content);

    const Result large = ReadWholeFile(path.string(), 99999, bytes);
    EXPECT_EQ(large.GetMessage(), path.string() + ": larger than 99999 bytes");
    // The buffer held 100000 bytes from the read before, so a refusal has to clear it and not just
    // leave it alone.
    EXPECT_TRUE(bytes.empty());

    // A wrong first byte stops the reading.
    const std::uint8_t signature[] = {0xD0, 0xCF};
    EXPECT_EQ(ReadWholeFile(path.string(), FileExpectation{1 << 20, signature, "document"}, bytes).GetMessage(),
              "not a valid document: wrong file signature");
    // The content is made of sevens, so this signature matches and the same file is read.
    const std::uint8_t seven[] = {7, 7};
    EXPECT_TRUE(ReadWholeFile(path.string(), FileExpectation{1 << 20, seven, "document"}, bytes));

    EXPECT_EQ(ReadWholeFile(dir.Path().string(), 10, bytes).GetMessage(),
              "cannot open " + dir.Path().string() + ": it is a folder");
    EXPECT_EQ(ReadWholeFile(dir.File("none").string(), 10, bytes).GetMessage(),
              "cannot open " + dir.File("none").string() + ": No such file or directory");
    // 16 << 20 is 16777216 bytes. Whole multiples of 1024 are shown in the larger unit, while the
    // limit of 99999 above is shown in bytes.
    EXPECT_EQ(FormatByteLimit(16 << 20), "16 MB");
    EXPECT_EQ(FormatByteLimit(512 << 10), "512 KB");
}

// Only a regular file is read: a FIFO nobody writes to would hold the reader
// in its open, and a device may never end. Neither is waited on.
TEST(WholeFile, ReadsNothingButRegularFiles)
{
    TempDir dir;
    const WatchedFifo fifo(dir.File("show.rps"));
    const std::uint8_t signature[] = {0xD0, 0xCF};
    const std::string fifoPath = fifo.Path().string();
    struct Case {
        std::string path;
        FileExpectation expected;
        std::string message;
    };
    // The FIFO is tried with and without a signature, because checking first bytes means reading,
    // and the refusal must come before that.
    const Case cases[] = {
        {fifoPath, {1 << 20, {}, {}}, fifoPath + " is not a regular file"},
        {fifoPath, {1 << 20, signature, "document"}, fifoPath + " is not a regular file"},
        {"/dev/zero", {1 << 20, {}, {}}, "/dev/zero is not a regular file"},
        {"/dev/null", {1 << 20, signature, "document"}, "/dev/null is not a regular file"},
    };
    for (const Case& c : cases) {
        // Starts with one byte in it, so that an empty buffer afterwards proves it was cleared.
        std::vector<std::uint8_t> bytes{1};
        EXPECT_EQ(ReadWholeFile(c.path, c.expected, bytes).GetMessage(), c.message);
        EXPECT_TRUE(bytes.empty());
    }
    FileHandle file;
    EXPECT_EQ(OpenRegularFile(fifoPath, file).GetMessage(), fifoPath + " is not a regular file");
    EXPECT_FALSE(file);
    // Asked after the attempts above, so it covers both ReadWholeFile and OpenRegularFile.
    EXPECT_FALSE(fifo.WasWaitedOn());

    // A regular file's stream reads as usual (not without waiting).
    const fs::path plain = dir.WriteText("plain.txt", "text");
    ASSERT_TRUE(OpenRegularFile(plain.string(), file));
    char head[4] = {};
    EXPECT_EQ(std::fread(head, 1, 4, file.get()), 4u);
    // O_NONBLOCK lets an open of a FIFO return at once, but it must not stay set on the stream
    // that the caller gets.
    EXPECT_EQ(fcntl(fileno(file.get()), F_GETFL) & O_NONBLOCK, 0);
}
