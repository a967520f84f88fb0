// Names and folders a hostile sender of files chooses, and servers that
// fail: every one of these used to send a request elsewhere, end the run
// early or hide why it failed.
#include "RemoteTestSupport.h"
#include "base/MemoryProfile.h"
#include "publish/RememberedPasswords.h"
#include "publish/RemotePublisher.h"
#include "publish/RemoteSettings.h"
#include "support/Command.h"
#include "support/DavTestServer.h"
#include "support/FtpTestServer.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class RemoteHostileInputTest : public ::testing::Test {
protected:
    TempDir local;
    MemoryProfile profile;
    RecordingPrompt prompt;
    RecordingFeedback feedback;
    TestRemoteDocument document;

    void SetUp() override
    {
        profile.WriteProfileInt("Script", "GenRAM", 0);
        profile.WriteProfileInt("Publish", "Web", 0); // the pictures alone are in question here
    }

    void AddPicture(const std::string& name)
    {
        document.AddPicture(local.WriteText(name, PictureText(name, "picture " + name)).string());
    }

    bool Publish(const RemoteFields& fields)
    {
        RememberedPasswords remembered;
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        publisher.SetLimits({5, 5});
        EXPECT_TRUE(publisher.Prepare());
        const bool ok = publisher.OnOK(fields);
        publisher.Finish(ok);
        if (!ok)
            publisher.KeepSentStamps();
        return ok;
    }
};

// The script refers to each picture exactly as its upload's URL names it, so
// a player asks for the file that was stored.
TEST_F(RemoteHostileInputTest, NamesThatAreNotUrlSyntaxReachTheStoredFile)
{
    struct Case {
        const char* name;
        const char* reference;
    };
    const Case cases[] = {{"a#1.jpg", "image/a%231.jpg"},
                          {"b?x=1.jpg", "image/b%3Fx=1.jpg"},
                          {"100%.jpg", "image/100%25.jpg"},
                          {"two words.jpg", "image/two%20words.jpg"}};
    for (const Case& c : cases)
        AddPicture(c.name);
    DavTestServer dav;
    FtpTestServer ftp;
    ASSERT_TRUE(Publish({"DAV", dav.Host(), "", "", ""}));
    ASSERT_TRUE(Publish({"FTP", ftp.Host(), "", "alice", "secret"}));
    for (const fs::path& root : {dav.Root(), ftp.Root()}) {
        const std::string script = ReadFileText(root / "show" / "show.rp");
        for (const Case& c : cases) {
            EXPECT_NE(script.find(std::string("name=\"") + c.reference + "\""), std::string::npos) << c.name;
            EXPECT_EQ(ReadFileText(root / "show" / "image" / c.name),
                      PictureText(c.name, std::string("picture ") + c.name));
        }
    }
    // A reader resolving the reference against the script's URL gets the picture.
    for (const Case& c : cases) {
        const CommandResult got = RunCommand("curl -sS -f " + ShellQuote(dav.Url() + "show/" + c.reference));
        EXPECT_EQ(got.output, PictureText(c.name, std::string("picture ") + c.name)) << c.reference;
    }
}

TEST_F(RemoteHostileInputTest, TheDavDirectoryIsEscapedPerSegment)
{
    AddPicture("a.jpg");
    DavTestServer server;
    fs::create_directories(server.Root() / "pub" / "victim.html#x");
    const fs::path victim = server.Root() / "pub" / "victim.html";
    std::ofstream(victim) << "keep";
    ASSERT_TRUE(Publish({"DAV", server.Host(), "pub/victim.html#x", "", ""}));
    EXPECT_EQ(ReadFileText(victim), "keep");
    EXPECT_TRUE(fs::exists(server.Root() / "pub" / "victim.html#x" / "show" / "show.rp"));
    EXPECT_TRUE(fs::exists(server.Root() / "pub" / "victim.html#x" / "show" / "image" / "a.jpg"));
    for (const std::string& line : server.Log())
        EXPECT_EQ(line.find("/pub/victim.html "), std::string::npos) << line;
}

TEST_F(RemoteHostileInputTest, AnFtpNameWithATabIsSkippedAndTheRestSent)
{
    AddPicture("a.jpg");
    AddPicture("tab\there.jpg");
    AddPicture("c.jpg");
    FtpTestServer server;
    EXPECT_FALSE(Publish({"FTP", server.Host(), "", "alice", "secret"}));
    // The script names the picture that could not go: it stays behind.
    EXPECT_EQ(server.Uploads(), (std::vector<std::string>{"show/image/a.jpg", "show/image/c.jpg"}));
    ASSERT_EQ(prompt.errors.size(), 2u);
    EXPECT_NE(prompt.errors[0].find("'tab\there.jpg'"), std::string::npos) << prompt.errors[0];
    EXPECT_EQ(prompt.errors[1],
              "Sorry, failed to transfer image(s) to directory:\n\nftp://" + server.Host() + "/show/image/");
    EXPECT_EQ(document.Stamps()[1], 0u);
}

// A listing that names files of other folders: none of them is in image/,
// so a picture gone from there goes again.
TEST_F(RemoteHostileInputTest, FtpListedNamesOfOtherFoldersAreNotPicturesThere)
{
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const std::string& name : names)
        AddPicture(name);
    FtpTestServer::Options serverOptions;
    serverOptions.listAlso = {"../a.jpg", "/etc/b.jpg", "x/y/c.jpg"};
    FtpTestServer server(serverOptions);
    const RemoteFields fields{"FTP", server.Host(), "", "alice", "secret"};
    ASSERT_TRUE(Publish(fields));
    for (const std::string& name : names)
        fs::remove(server.Root() / "show" / "image" / name);
    const std::size_t before = server.Uploads().size();
    ASSERT_TRUE(Publish(fields));
    const std::vector<std::string> uploads = server.Uploads();
    EXPECT_EQ(std::vector<std::string>(uploads.begin() + static_cast<std::ptrdiff_t>(before), uploads.end()),
              (std::vector<std::string>{"show/image/a.jpg", "show/image/b.jpg", "show/image/c.jpg", "show/show.rp"}));
}

// A server that dies during an upload: active mode used to show a note of
// libcurl's ("sa_addr inet_ntop() failed with errno 97") instead of the cause.
TEST_F(RemoteHostileInputTest, AnFtpFailureShowsItsCauseInEitherMode)
{
    AddPicture("a.jpg");
    AddPicture("b.jpg");
    for (const int passive : {0, 1}) {
        profile.WriteProfileInt("FTP", "Passive", passive);
        FtpTestServer::Options serverOptions;
        serverOptions.dieOn = "b.jpg";
        FtpTestServer server(serverOptions);
        prompt.errors.clear();
        EXPECT_FALSE(Publish({"FTP", server.Host(), "", "alice", "secret"}));
        ASSERT_EQ(prompt.errors.size(), 1u);
        EXPECT_EQ(prompt.errors[0].rfind("FTP Error Message:\n'", 0), 0u) << prompt.errors[0];
        EXPECT_EQ(prompt.errors[0].find("inet_ntop"), std::string::npos) << prompt.errors[0];
        EXPECT_NE(document.Stamps()[0], 0u);
    }
}

} // namespace
