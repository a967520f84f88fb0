#include "publish/FtpConnection.h"

#include "support/FtpTestServer.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

FtpTestServer::Options LockedFolders()
{
    FtpTestServer::Options options;
    options.noEnter = {"locked"};
    options.noWrite = {"readonly"};
    return options;
}

// Both modes against pyftpdlib: active (the default) and passive.
class FtpConnectionTest : public ::testing::TestWithParam<bool> {
protected:
    FtpTestServer server{LockedFolders()};
    TempDir local;

    CFtpConnection::Settings Settings(const std::string& password = "secret") const
    {
        CFtpConnection::Settings settings{server.Host(), "alice", password, GetParam(), {}};
        return settings;
    }
};

TEST_P(FtpConnectionTest, FoldersAndStores)
{
    CFtpConnection ftp(Settings());
    ftp.Connect();
    EXPECT_FALSE(ftp.SetCurrentDirectory("show"));
    EXPECT_FALSE(ftp.FindFile("show"));
    ASSERT_TRUE(ftp.CreateDirectory("show"));
    EXPECT_TRUE(ftp.FindFile("show"));
    EXPECT_FALSE(ftp.CreateDirectory("show"));
    ASSERT_TRUE(ftp.SetCurrentDirectory("show"));
    ASSERT_TRUE(ftp.CreateDirectory("image"));
    ASSERT_TRUE(ftp.SetCurrentDirectory("image"));

    // CR LF and a lone LF inside the bytes prove the binary type.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xD8, '\r', '\n', 0x00, '\n', 0xFF, 0xD9};
    const auto photo = local.Write("Photo.JPG", bytes);
    ASSERT_TRUE(ftp.PutFile(photo.string(), "Photo.JPG"));
    EXPECT_EQ(ReadFileBytes(server.Root() / "show" / "image" / "Photo.JPG"), bytes);
    EXPECT_TRUE(ftp.FindFile("Photo.JPG"));
    EXPECT_FALSE(ftp.FindFile("photo.jpg"));
    EXPECT_FALSE(ftp.FindFile("Photo"));
    EXPECT_EQ(server.Uploads(), std::vector<std::string>{"show/image/Photo.JPG"});

    // A path from the server's root, and back down by a relative one.
    ASSERT_TRUE(ftp.SetCurrentDirectory("/"));
    EXPECT_TRUE(ftp.FindFile("show"));
    ASSERT_TRUE(ftp.SetCurrentDirectory("show/image"));
    EXPECT_TRUE(ftp.FindFile("Photo.JPG"));
    EXPECT_FALSE(ftp.PutFile(local.File("missing.jpg").string(), "missing.jpg"));
}

TEST_P(FtpConnectionTest, RefusalsAreFalseNotErrors)
{
    CFtpConnection ftp(Settings());
    ftp.Connect();
    EXPECT_TRUE(ftp.FindFile("locked"));
    EXPECT_FALSE(ftp.SetCurrentDirectory("locked"));
    ASSERT_TRUE(ftp.SetCurrentDirectory("readonly"));
    EXPECT_FALSE(ftp.CreateDirectory("image"));
    const auto photo = local.WriteText("a.jpg", "x");
    EXPECT_FALSE(ftp.PutFile(photo.string(), "a.jpg"));
    EXPECT_FALSE(ftp.FindFile("a.jpg"));
    // Still connected after the refusals.
    ASSERT_TRUE(ftp.SetCurrentDirectory("/"));
    EXPECT_TRUE(ftp.PutFile(photo.string(), "a.jpg"));
}

TEST_P(FtpConnectionTest, NamesWithLineBreaksAreNeverSent)
{
    CFtpConnection ftp(Settings());
    ftp.Connect();
    const auto photo = local.WriteText("a.jpg", "x");
    for (const std::string& name :
         {std::string("x.jpg\r\nDELE a.jpg"), std::string("x\n.jpg"), std::string("x\0.jpg", 6)}) {
        EXPECT_FALSE(CFtpConnection::IsSafeName(name));
        EXPECT_FALSE(ftp.PutFile(photo.string(), name));
        EXPECT_FALSE(ftp.CreateDirectory(name));
        EXPECT_FALSE(ftp.SetCurrentDirectory(name));
        EXPECT_FALSE(ftp.FindFile(name));
    }
    EXPECT_TRUE(server.Uploads().empty());
    // Blanks, "#" and "%" are ordinary in a name.
    for (const char* name : {"two words.jpg", "a#b.jpg", "100%.jpg"}) {
        EXPECT_TRUE(ftp.PutFile(photo.string(), name)) << name;
        EXPECT_TRUE(ftp.FindFile(name)) << name;
        EXPECT_TRUE(std::filesystem::exists(server.Root() / name)) << name;
    }
}

TEST_P(FtpConnectionTest, WrongPasswordThrowsTheErrorText)
{
    CFtpConnection ftp(Settings("wrong"));
    try {
        ftp.Connect();
        FAIL() << "logged in with a wrong password";
    } catch (const CFtpException& e) {
        EXPECT_NE(std::string(e.what()).find("530"), std::string::npos) << e.what();
    }
}

// A listing over the cap fails with libcurl's text for it and, beside it,
// the cause; one exactly at the cap is read whole.
TEST_P(FtpConnectionTest, AListingOverItsCapNamesTheCause)
{
    // Four names of 14 characters: "name\r\n" is 16 bytes each.
    const auto folder = server.Root() / "image";
    std::filesystem::create_directories(folder);
    for (const char* name : {"picture-01.jpg", "picture-02.jpg", "picture-03.jpg", "picture-04.jpg"})
        std::ofstream(folder / name) << "x";
    CFtpConnection::Settings settings = Settings();
    settings.maxListingBytes = 64;
    CFtpConnection ftp(settings);
    ftp.Connect();
    ASSERT_TRUE(ftp.SetCurrentDirectory("image"));
    std::set<std::string> names;
    ASSERT_TRUE(ftp.ListNames(names));
    EXPECT_EQ(names.count("picture-04.jpg"), 1u);

    std::ofstream(folder / "picture-05.jpg") << "x";
    try {
        ftp.ListNames(names);
        FAIL() << "a listing over the cap was read";
    } catch (const CFtpException& e) {
        // libcurl's text differs between the modes ("Failure writing output
        // to destination", "Failed writing received data ..."); neither names the cap.
        EXPECT_NE(std::string(e.what()).find("writ"), std::string::npos) << e.what();
        EXPECT_EQ(e.Cause(),
                  "The server's listing of the folder is larger than 64 bytes, the most this program reads.");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpConnectionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

// Every form a server lists a folder in; only the entries of the folder
// itself count, never a folder, the folder, its parent or a name elsewhere.
TEST(FtpListing, NamesOfTheListedFolderOnly)
{
    using Form = CFtpConnection::ListingForm;
    struct Case {
        const char* line;
        Form form;
        const char* name;
    };
    const Case cases[] = {
        {"-rw-r--r--   1 owner    group        2000 Jan 01 10:00 a.jpg", Form::Lines, "a.jpg"},
        {"-rw-r--r--   1 owner    group        2000 Jan 01  2024 two words.jpg", Form::Lines, "two words.jpg"},
        {"lrwxrwxrwx   1 owner    group           5 Jan 01 10:00 link.jpg -> a.jpg", Form::Lines, "link.jpg"},
        {"lrwxrwxrwx   1 owner    group           5 Jan 01 10:00 up.jpg -> ../a.jpg", Form::Lines, "up.jpg"},
        {"drwxr-xr-x   2 owner    group        4096 Jan 01 10:00 .", Form::Lines, ""},
        {"01-01-24  10:00AM                 2000 dos name.jpg", Form::Lines, "dos name.jpg"},
        {"total 8", Form::Lines, ""},
        {"type=file;size=2000;modify=20240101100000; a b.jpg", Form::Facts, "a b.jpg"},
        {"type=cdir;modify=20240101100000; .", Form::Facts, ""},
        {"type=pdir;modify=20240101100000; ..", Form::Facts, ""},
        {"type=dir;modify=20240101100000; folder.jpg", Form::Facts, ""},
        {"Type=Dir;Modify=20240101100000; folder.jpg", Form::Facts, ""},
        {"drwxr-xr-x   2 owner    group        4096 Jan 01 10:00 folder.jpg", Form::Lines, ""},
        {"01-01-24  10:00AM       <DIR>          folder.jpg", Form::Lines, ""},
        {"nofacts", Form::Facts, ""},
        {"a.jpg", Form::Names, "a.jpg"},
        {"two words.jpg", Form::Names, "two words.jpg"},
        {".", Form::Names, ""},
        {"..", Form::Names, ""},
        // Names of files in other folders.
        {"../a.jpg", Form::Names, ""},
        {"/etc/b.jpg", Form::Names, ""},
        {"x/y/a.jpg", Form::Names, ""},
        {"image/", Form::Names, ""},
        {"-rw-r--r--   1 owner    group        2000 Jan 01 10:00 ../a.jpg", Form::Lines, ""},
        {"01-01-24  10:00AM                 2000 x/y/a.jpg", Form::Lines, ""},
        {"type=file;size=2000; /etc/b.jpg", Form::Facts, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFtpConnection::GetListedName(c.line, c.form), c.name) << c.line;
}

TEST(FtpConnectionFailures, NoServerOrASilentOneThrows)
{
    SilentServer silent;
    const std::string refused = "127.0.0.1:" + std::to_string(FindFreePort());
    for (const std::string& host : {silent.Host(), refused}) {
        CFtpConnection ftp({host, "alice", "secret", false, {2, 1}});
        EXPECT_THROW(ftp.Connect(), CFtpException) << host;
    }
    CFtpConnection bad({"127.0.0.1/evil@host", "alice", "secret", false, {2, 1}});
    EXPECT_THROW(bad.Connect(), CFtpException);
}

} // namespace

// The test server's log holds a store before the client hears that it
// arrived, however late the log line comes.
TEST(FtpTestServerLog, AStoreIsLoggedBeforeItsAnswer)
{
    FtpTestServer::Options serverOptions;
    serverOptions.logLagMs = 200;
    FtpTestServer server(serverOptions);
    TempDir local;
    const auto photo = local.WriteText("a.jpg", "x");
    CFtpConnection ftp({server.Host(), "alice", "secret", false, {}});
    ftp.Connect();
    ASSERT_TRUE(ftp.PutFile(photo.string(), "a.jpg"));
    EXPECT_EQ(server.Uploads(), std::vector<std::string>{"a.jpg"});
    ASSERT_TRUE(ftp.FindFile("a.jpg"));
    EXPECT_EQ(server.Listings(), std::vector<std::string>{"NLST ."});
}

// A server whose port another program took in the meantime ends at once;
// the other program's answers on the port must not pass for its own.
TEST(TestServerStart, APortHeldByAnotherProgramIsNotTheServers)
{
    SilentServer other;
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "root");
    ChildProcess server({"/usr/bin/python3", ServerScript("ftp_server.py"), std::to_string(other.Port()),
                         (dir.Path() / "root").string(), "alice", "secret", dir.File("uploads.log").string()},
                        dir.File("output.log").string());
    EXPECT_THROW(server.WaitForPort(other.Port()), std::runtime_error);
}
