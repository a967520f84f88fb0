/*
 * Publishes documents to test servers over WebDAV and FTP and checks what arrives, what is
 * reported and what is saved. The fixture's SetUp saves a document with one picture; some tests
 * reopen it and add records, then RunTool runs publish against a DavTestServer or FtpTestServer
 * with the fixture's profile. The checks read the server's folder or upload list, the messages and
 * the document on disk. Publishing writes stamps back into that document and settings into the
 * profile, so later runs in a test build on earlier ones.
 */
#include "base/MemoryProfile.h"
#include "base/UserPrompt.h"
#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "support/Command.h"
#include "support/DavTestServer.h"
#include "support/FtpTestServer.h"
#include "support/PictureFixtures.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Gives each test its own folder, profile and saved document. The folder is declared first and so
// is destroyed last.
class RemotePublishVerbTest : public ::testing::Test {
protected:
    TempDir dir;
    MemoryProfile profile;
    std::string document;

    void SetUp() override
    {
        // A password in the environment of whoever runs the tests would win over the one a test
        // supplies, so it is cleared first.
        unsetenv("SLIDEWRIGHT_PASSWORD");
        profile.WriteProfileInt("Publish", "Web", 0); // the runs' uploads are listed without the page
        dir.WriteText("a.jpg", PictureText("a.jpg", "picture"));
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        // The picture starts with the default stamp; a test below takes any other stamp in the
        // saved document as proof that the picture was sent.
        doc.GetRows().InsertRecordRow(RecordKind::JpegPicture, 2000, dir.File("a.jpg").string(), 0, "", DefaultStamp(),
                                      -1);
        doc.SetModifiedFlag();
        document = dir.File("show.rps").string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its document.
        ASSERT_TRUE(doc.OnSaveDocument(document));
    }
    // Tests set the variable for the whole process, so it is cleared here even after a failed
    // check.
    void TearDown() override { unsetenv("SLIDEWRIGHT_PASSWORD"); }
};

TEST_F(RemotePublishVerbTest, WrongUsage)
{
    // In turn: no server, an unknown method, no document, an option that does not exist, a server
    // option without its value, and --to, which is not accepted together with --remote.
    const std::vector<std::vector<std::string>> cases = {
        {"publish", document, "--remote", "dav"},
        {"publish", document, "--remote", "smb", "--server", "h"},
        {"publish", "--remote", "ftp", "--server", "h"},
        {"publish", document, "--remote", "ftp", "--server", "h", "--port", "21"},
        {"publish", document, "--remote", "ftp", "--server"},
        {"publish", document, "--remote", "ftp", "--server", "h", "--to", "x.rp"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(RunTool(args, profile).code, 2) << args.back();
    // The password has no option: the command line is visible to others.
    const CliRun run = RunTool({"publish", document, "--remote", "ftp", "--server", "h", "--password", "x"}, profile);
    // The option is refused like the others, but the message has to name the variable to use in
    // its place.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("SLIDEWRIGHT_PASSWORD"), std::string::npos) << run.err;
}

TEST_F(RemotePublishVerbTest, AMissingPictureAnsweredNoStopsAndSaysWhich)
{
    // Removed only after SetUp saved the document, so the record still names it.
    std::filesystem::remove(dir.File("a.jpg"));
    setenv("SLIDEWRIGHT_PASSWORD", "secret", 1);
    // Stopped before any server is asked, so none needs to run.
    const CliRun run = RunTool({"publish", document, "--remote", "dav", "--server", "127.0.0.1:1"}, profile);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("publishing stopped: the question 'The image source file '" + dir.File("a.jpg").string() +
                           "' isn't accessible."),
              std::string::npos)
        << run.err;
}

TEST_F(RemotePublishVerbTest, PasswordFromStandardInputAndStampsSaved)
{
    DavTestServer::Options serverOptions;
    serverOptions.user = "alice";
    serverOptions.password = "secret";
    DavTestServer server(serverOptions);
    const std::vector<std::string> args = {"publish",  document,      "--remote", "dav",
                                           "--server", server.Host(), "--user",   "alice"};
    // The third argument is the text on standard input, from which the password is read because
    // the environment has none.
    CliRun run = RunTool(args, profile, "wrong\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Sorry, cannot connect to DAV\nservices for the resource:\n\n"), std::string::npos);

    run = RunTool(args, profile, "secret\n");
    // The same arguments now succeed, so the failure above was due to the password alone.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Transferring file 'a.jpg'"), std::string::npos) << run.err;
    // The document's name without its extension becomes the folder on the server, with the
    // pictures in image below it.
    EXPECT_TRUE(std::filesystem::exists(server.Root() / "show" / "image" / "a.jpg"));
    EXPECT_EQ(profile.GetProfileString("DAV", "User", ""), "alice");

    RecordingPrompt prompt;
    CSlidewrightDoc saved(prompt);
    // Read back from disk, since the stamp must have been saved by the command and not only set in
    // its memory.
    ASSERT_TRUE(saved.OnOpenDocument(document));
    EXPECT_FALSE(IsDefaultStamp(saved.GetRecords().at(0).stamp));

    // The environment wins over standard input.
    setenv("SLIDEWRIGHT_PASSWORD", "secret", 1);
    EXPECT_EQ(RunTool(args, profile, "wrong\n").code, 0);
}

// A failed run fails the command, and the pictures that arrived keep their
// stamps in the saved document: the rerun sends only the rest.
TEST_F(RemotePublishVerbTest, AFailedFtpRunExitsOneAndKeepsWhatArrived)
{
    {
        // The block destroys this copy of the document before the command opens the file.
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        ASSERT_TRUE(doc.OnOpenDocument(document));
        doc.GetRows().InsertRecordRow(RecordKind::JpegPicture, 2000,
                                      dir.WriteText("b.jpg", PictureText("b.jpg", "b")).string(), 0, "", DefaultStamp(),
                                      -1);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(document));
    }
    FtpTestServer server({}, {"b.jpg"}); // b.jpg is cut short with 451
    setenv("SLIDEWRIGHT_PASSWORD", "secret", 1);
    const std::vector<std::string> args = {"publish",  document,      "--remote", "ftp",
                                           "--server", server.Host(), "--user",   "alice"};
    CliRun run = RunTool(args, profile);
    // One picture out of two arrived, and that still counts as a failed run.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.find("published"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("Sorry, failed to transfer image(s) to directory:"), std::string::npos) << run.err;
    // Not on a terminal: the progress lines only, no counter.
    EXPECT_EQ(run.err.find("Sent: "), std::string::npos) << run.err;

    // The log holds the stores the server completed; while a picture is
    // missing, no script names it.
    run = RunTool(args, profile);
    EXPECT_EQ(run.code, 1);
    // The list covers both runs: a.jpg appears once although the command ran twice, and neither
    // b.jpg nor a script was completed.
    EXPECT_EQ(server.Uploads(), (std::vector<std::string>{"show/image/a.jpg"}));
    EXPECT_NE(run.err.find("Transferring file 'b.jpg'"), std::string::npos) << run.err;
    // Skipping a.jpg is possible only because the failed first run saved its stamp; b.jpg kept
    // none and is tried again.
    EXPECT_EQ(run.err.find("Transferring file 'a.jpg'"), std::string::npos) << run.err;
}

// A page file the server refuses (index.html is read-only there): every
// picture and the script still go, and the command fails naming the file
// and the server's answer.
TEST_F(RemotePublishVerbTest, ARefusedPageFileStopsNoPicture)
{
    {
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        ASSERT_TRUE(doc.OnOpenDocument(document));
        for (const char* name : {"b.jpg", "c.jpg"})
            doc.GetRows().InsertRecordRow(RecordKind::JpegPicture, 2000,
                                          dir.WriteText(name, PictureText(name, name)).string(), 0, "", DefaultStamp(),
                                          -1);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(document));
    }
    // Replaces the 0 from SetUp, since without the page there would be no index.html to refuse.
    profile.WriteProfileInt("Publish", "Web", 1);
    DavTestServer::Options serverOptions;
    serverOptions.readOnlyPrefix = "/show/index.html";
    DavTestServer server(serverOptions);
    // The server is set up without a user or password here, so the run gives neither.
    const CliRun run = RunTool({"publish", document, "--remote", "dav", "--server", server.Host()}, profile);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Sorry, couldn't create the file \n'index.html' at project directory:\n\nhttp://" +
                           server.Host() + "/show/\n\nThe server answered 403 Forbidden."),
              std::string::npos)
        << run.err;
    // SetUp's a.jpg, the two pictures added above, the script and the other page file all have to
    // be there, so the refusal affects index.html alone.
    for (const char* name : {"image/a.jpg", "image/b.jpg", "image/c.jpg", "show.rp", "realpix.js"})
        EXPECT_TRUE(std::filesystem::exists(server.Root() / "show" / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(server.Root() / "show" / "index.html"));
}

// The metafile's address is a URL: each segment encoded as the uploads'
// are, so a URL parser reads back the path the script was sent to.
TEST_F(RemotePublishVerbTest, TheMetafileHoldsTheScriptsUrl)
{
    // The two escapes are the UTF-8 bytes of one letter, and the spaces need encoding too. The
    // space after \xBC also ends that escape, which would otherwise take in the digits that
    // follow.
    const std::string name = "Holiday \xC3\xBC 2026";
    const std::string holiday = dir.File(name + ".rps").string();
    std::filesystem::copy_file(document, holiday);
    // Turns on the metafile, which is written beside the local document and not looked for on the
    // server.
    profile.WriteProfileInt("Script", "GenRAM", 1);
    DavTestServer server;
    const CliRun run =
        RunTool({"publish", holiday, "--remote", "dav", "--server", server.Host(), "--dir", "my pub"}, profile);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::filesystem::path script = server.Root() / "my pub" / name / (name + ".rp");
    ASSERT_TRUE(std::filesystem::exists(script));

    std::ifstream metafile(dir.File(name + ".ram"));
    std::string line, address;
    while (std::getline(metafile, line)) {
        // The metafile may end its lines with a carriage return, which getline keeps; cutting it
        // off leaves the bare address.
        if (line.rfind("rtsp://", 0) == 0)
            address = line.substr(0, line.find_last_not_of("\r") + 1);
    }
    ASSERT_FALSE(address.empty());
    // Spaces, control characters and bytes from 0x80 up must all have been percent-encoded. Where
    // char is signed such bytes are negative and fail the first test; where it is unsigned the
    // second one catches them.
    for (const char c : address)
        EXPECT_TRUE(c > ' ' && static_cast<unsigned char>(c) < 0x80) << address;
    // Python's URL parser decodes the address independently of the program's own encoder:
    // "my%20pub" comes back as "my pub". end="" drops the newline so that the output can be
    // compared exactly.
    const CommandResult path =
        RunCommand("/usr/bin/python3 -c 'import sys, urllib.parse; "
                   "print(urllib.parse.unquote(urllib.parse.urlsplit(sys.argv[1]).path), end=\"\")' " +
                   ShellQuote(address));
    ASSERT_EQ(path.exitCode, 0);
    EXPECT_EQ(path.output, "/my pub/" + name + "/" + name + ".rp") << address;
}

} // namespace

// Only pictures are sent: a record naming a text file, or a link to one, is
// refused by name (by WebDAV and FTP alike), the picture still goes, and
// the command exits 1.
TEST_F(RemotePublishVerbTest, SendsOnlyPictures)
{
    // The name ends in .jpg but the content is plain text, so a check of the extension alone would
    // let it pass.
    const std::string text = dir.WriteText("passwd.jpg", "root:x:0:0").string();
    const std::string link = dir.File("link.jpg").string();
    // The link also has a picture's name; what it leads to has to decide.
    std::filesystem::create_symlink(text, link);
    {
        RecordingPrompt prompt;
        CSlidewrightDoc doc(prompt);
        ASSERT_TRUE(doc.OnOpenDocument(document));
        for (const std::string& path : {text, link})
            doc.GetRows().InsertRecordRow(RecordKind::JpegPicture, 2000, path, 0, "", DefaultStamp(), -1);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(document));
    }
    setenv("SLIDEWRIGHT_PASSWORD", "secret", 1);
    DavTestServer dav;
    FtpTestServer ftp;
    // Pairs each method with its server, so that the same document and checks serve both.
    const struct {
        const char* method;
        std::string host;
        std::filesystem::path root;
    } servers[] = {{"dav", dav.Host(), dav.Root()}, {"ftp", ftp.Host(), ftp.Root()}};
    for (const auto& server : servers) {
        const CliRun run = RunTool(
            {"publish", document, "--remote", server.method, "--server", server.host, "--user", "alice"}, profile);
        EXPECT_EQ(run.code, 1) << server.method;
        for (const std::string& refused : {text, link})
            EXPECT_NE(run.err.find(refused + " is not a JPEG, GIF or PNG picture"), std::string::npos)
                << server.method << ": " << run.err;
        // The listing must match exactly: a.jpg arrived, and neither refused file was stored under
        // its name or another.
        EXPECT_EQ(FolderNames(server.root / "show" / "image"), std::vector<std::string>{"a.jpg"}) << server.method;
    }
}
