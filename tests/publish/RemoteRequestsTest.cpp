// What a run asks the server: credentials once per connection, one listing
// of the image folder, uploads over several connections, and a cancel that
// keeps what was sent.
#include "RemoteTestSupport.h"
#include "base/CancelFlag.h"
#include "base/MemoryProfile.h"
#include "base/PercentEncoding.h"
#include "publish/RememberedPasswords.h"
#include "publish/RemotePublisher.h"
#include "support/AddressSpaceLimit.h"
#include "support/DavTestServer.h"
#include "support/FtpTestServer.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class RemoteRequestsTest : public ::testing::Test {
protected:
    TempDir local;
    MemoryProfile profile;
    RecordingPrompt prompt;
    RecordingFeedback feedback;
    TestRemoteDocument document;
    static constexpr int kPictures = 6;

    void SetUp() override
    {
        profile.WriteProfileInt("Script", "GenRAM", 0);
        profile.WriteProfileInt("Publish", "Web", 0); // these count the script's and the pictures' requests
        for (int i = 0; i < kPictures; ++i) {
            const std::string name = i == 1 ? "two words.jpg" : "p" + std::to_string(i) + ".jpg";
            document.AddPicture(
                local.WriteText(name, PictureText(name, std::string(1000 + 100 * i, char('a' + i)))).string());
        }
    }

    void SetConnections(int count) { profile.WriteProfileInt("Publish", "Connections", count); }

    // One use of the command with one OK press. After a failed or cancelled
    // run the sent pictures keep their stamps, as the command line keeps them.
    bool Publish(const RemoteFields& fields, const CancelFlag* cancel = nullptr, bool* cancelled = nullptr)
    {
        RememberedPasswords remembered;
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        publisher.SetLimits({5, 5});
        publisher.SetCancelFlag(cancel);
        EXPECT_TRUE(publisher.Prepare());
        const bool ok = publisher.OnOK(fields);
        publisher.Finish(ok);
        if (!ok)
            publisher.KeepSentStamps();
        if (cancelled != nullptr)
            *cancelled = publisher.WasCancelled();
        return ok;
    }

    static Lines Since(const Lines& all, std::size_t from)
    {
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

TEST_F(RemoteRequestsTest, CredentialsAreChallengedOncePerConnection)
{
    struct Case {
        const char* scheme;
        int connections;
        int mostChallenges; // the first two connections', which ask at once, and Digest's on each other one
        int again;          // with nothing to send: the two connections that ask at once
    };
    for (const Case& c :
         {Case{"basic", 1, 1, 1}, Case{"basic", 4, 2, 2}, Case{"digest", 1, 1, 1}, Case{"digest", 4, 4, 2}}) {
        DavTestServer::Options serverOptions;
        serverOptions.user = "alice";
        serverOptions.password = "secret";
        serverOptions.authMethod = c.scheme;
        DavTestServer server(serverOptions);
        SetConnections(c.connections);
        ASSERT_TRUE(Publish({"DAV", server.Host(), "", "alice", "secret"})) << c.scheme << c.connections;
        EXPECT_EQ(server.CountRequests("PUT"), kPictures + 1);
        const int challenges = server.CountStatus(401);
        EXPECT_GE(challenges, 1) << c.scheme << c.connections;
        EXPECT_LE(challenges, c.mostChallenges) << c.scheme << c.connections;
        // Nothing to send the second time: one challenge per connection that asks.
        ASSERT_TRUE(Publish({"DAV", server.Host(), "", "alice", "secret"}));
        EXPECT_EQ(server.CountStatus(401), challenges + c.again) << c.scheme << c.connections;
    }
}

TEST_F(RemoteRequestsTest, ARepublishWithNothingToSendListsTheImageCollectionOnce)
{
    DavTestServer server;
    fs::create_directories(server.Root() / "pub");
    ASSERT_TRUE(Publish({"DAV", server.Host(), "pub", "", ""}));
    const std::size_t before = server.Log().size();
    ASSERT_TRUE(Publish({"DAV", server.Host(), "pub", "", ""}));
    // The listing of the image collection (asked beside OPTIONS) shows the
    // project's too.
    Lines again = Since(server.Log(), before);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (Lines{"OPTIONS / 200", "PROPFIND /pub/show/image/ 207", "PUT /pub/show/show.rp 204"}));

    // A picture gone from the server is missing from the listing too.
    fs::remove(server.Root() / "pub" / "show" / "image" / "two words.jpg");
    ASSERT_TRUE(Publish({"DAV", server.Host(), "pub", "", ""}));
    const auto puts = server.AcceptedPaths("PUT");
    EXPECT_EQ(Lines(puts.end() - 2, puts.end()), (Lines{"/pub/show/image/two%20words.jpg", "/pub/show/show.rp"}));
}

TEST_F(RemoteRequestsTest, AServerRefusingDepthOneIsAskedPerPicture)
{
    DavTestServer::Options serverOptions;
    serverOptions.refuseDepthOne = true;
    DavTestServer server(serverOptions);
    ASSERT_TRUE(Publish({"DAV", server.Host(), "", "", ""}));
    EXPECT_EQ(server.CountRequests("PUT"), kPictures + 1);
    const int propfinds = server.CountAllRequests("PROPFIND");
    ASSERT_TRUE(Publish({"DAV", server.Host(), "", "", ""}));
    // The refused listing, the image collection, each picture.
    EXPECT_EQ(server.CountAllRequests("PROPFIND") - propfinds, 2 + kPictures);
    EXPECT_EQ(server.CountRequests("PUT"), kPictures + 2); // the script again, no picture
    EXPECT_EQ(server.CountStatus(403), 2);
}

TEST_F(RemoteRequestsTest, FtpListsTheImageFolderOnceWithWhatTheServerAllows)
{
    struct Case {
        Lines refused;
        const char* listing;
    };
    for (const Case& c : {Case{{}, "NLST"}, Case{{"NLST"}, "MLSD"}, Case{{"NLST", "MLSD"}, "LIST"}}) {
        FtpTestServer::Options serverOptions;
        serverOptions.refuse = c.refused;
        FtpTestServer server(serverOptions);
        const RemoteFields fields{"FTP", server.Host(), "", "alice", "secret"};
        ASSERT_TRUE(Publish(fields)) << c.listing << (prompt.errors.empty() ? "" : prompt.errors.back());
        EXPECT_EQ(server.Uploads().size(), std::size_t(kPictures + 1)) << c.listing;
        const std::size_t listings = server.Listings().size();
        const std::size_t uploads = server.Uploads().size();
        ASSERT_TRUE(Publish(fields));
        EXPECT_EQ(Since(server.Listings(), listings), Lines{std::string(c.listing) + " show/image"});
        EXPECT_EQ(Since(server.Uploads(), uploads), Lines{"show/show.rp"}) << c.listing;
    }
}

// A folder named like a sent picture is not the picture: the picture goes
// again (and is refused here, as the name is taken), never counted as there.
TEST_F(RemoteRequestsTest, FtpListingsSkipFolders)
{
    for (const Lines& refused : {Lines{"NLST"}, Lines{"NLST", "MLSD"}}) {
        FtpTestServer::Options serverOptions;
        serverOptions.refuse = refused;
        FtpTestServer server(serverOptions);
        const RemoteFields fields{"FTP", server.Host(), "", "alice", "secret"};
        ASSERT_TRUE(Publish(fields));
        const fs::path picture = server.Root() / "show" / "image" / "p0.jpg";
        fs::remove(picture);
        fs::create_directory(picture);
        const std::size_t uploads = server.Uploads().size();
        EXPECT_FALSE(Publish(fields)) << refused.size();
        ASSERT_FALSE(prompt.errors.empty());
        EXPECT_NE(prompt.errors.back().find("Sorry, failed to transfer image(s)"), std::string::npos);
        // Nor the script, which names the picture.
        EXPECT_EQ(server.Uploads().size(), uploads) << refused.size();
    }
}

TEST_F(RemoteRequestsTest, ParallelUploadsEndAsOneConnectionDoes)
{
    DavTestServer one;
    DavTestServer four;
    SetConnections(1);
    ASSERT_TRUE(Publish({"DAV", one.Host(), "", "", ""}));
    const auto stamps = document.Stamps();
    // One connection keeps the list's order; the script goes last.
    Lines order;
    for (const std::string& path : one.AcceptedPaths("PUT"))
        order.push_back(fs::path(path).filename().string());
    EXPECT_EQ(order, (Lines{"p0.jpg", "two%20words.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "show.rp"}));

    for (int row = 0; row < document.rows.GetRecordCount(); ++row)
        document.rows.SetRowValue(row, 0);
    SetConnections(4);
    ASSERT_TRUE(Publish({"DAV", four.Host(), "", "", ""}));
    EXPECT_EQ(document.Stamps(), stamps);
    for (const auto& entry : fs::directory_iterator(one.Root() / "show" / "image"))
        EXPECT_EQ(ReadFileText(four.Root() / "show" / "image" / entry.path().filename()), ReadFileText(entry.path()));
    EXPECT_EQ(four.CountRequests("PUT"), kPictures + 1);
    // Every picture counted once, the bytes add up.
    ASSERT_FALSE(feedback.transfers.empty());
    EXPECT_EQ(feedback.transfers.back().picturesDone, kPictures);
    EXPECT_EQ(feedback.transfers.back().bytesSent, feedback.transfers.back().bytesToSend);
}

// Where the system makes no more threads, the connections made send every
// picture (a thread that cannot be made used to end the process).
TEST_F(RemoteRequestsTest, ConnectionsThatCannotBeMadeLeaveThePicturesToTheOthers)
{
#ifdef SW_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#else
    DavTestServer server;
    SetConnections(kPictures);
    const auto publishInLittleMemory = [&] {
        // Room for the run, not for the stack of another thread.
        LimitAddressSpace(6u << 20);
        const bool ok = Publish({"DAV", server.Host(), "", "", ""});
        const auto stamps = document.Stamps();
        std::exit(ok && std::count(stamps.begin(), stamps.end(), 0u) == 0 ? 0 : 1);
    };
    EXPECT_EXIT(publishInLittleMemory(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(server.CountRequests("PUT"), kPictures + 1);
#endif
}

// A cancel after the second picture: the run ends without a message, the
// sent pictures keep their stamps, and the next run sends only the rest.
class RemoteCancelTest : public RemoteRequestsTest,
                         public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RemoteCancelTest, ACancelledRunKeepsWhatWasSent)
{
    const bool dav = std::string(GetParam().first) == "DAV";
    std::unique_ptr<DavTestServer> davServer;
    std::unique_ptr<FtpTestServer> ftpServer;
    if (dav)
        davServer = std::make_unique<DavTestServer>();
    else
        ftpServer = std::make_unique<FtpTestServer>();
    const auto uploads = [&] {
        std::set<std::string> names;
        for (const std::string& path : dav ? davServer->AcceptedPaths("PUT") : ftpServer->Uploads())
            names.insert(PercentDecode(fs::path(path).filename().string()));
        names.erase("show.rp");
        return names;
    };
    const RemoteFields fields{GetParam().first, dav ? davServer->Host() : ftpServer->Host(), "", dav ? "" : "alice",
                              dav ? "" : "secret"};
    SetConnections(GetParam().second);
    CancelFlag cancel;
    feedback.onTransfer = [&](const TransferProgress& progress) {
        if (progress.picturesDone == 2)
            cancel.Request();
    };
    bool cancelled = false;
    EXPECT_FALSE(Publish(fields, &cancel, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(prompt.errors.empty()) << prompt.errors.front();
    EXPECT_EQ(feedback.waiting, 0);
    // Sends aborted in flight may have arrived all the same; they count as
    // not sent and go again.
    std::size_t stamped = 0;
    for (const std::uint32_t stamp : document.Stamps())
        stamped += stamp != 0 ? 1 : 0;
    EXPECT_GE(stamped, 2u);
    EXPECT_LT(stamped, std::size_t(kPictures));
    EXPECT_GE(uploads().size(), stamped);
    if (GetParam().second == 1) {
        EXPECT_EQ(uploads().size(), 2u);
    }

    feedback.onTransfer = nullptr;
    cancel.Clear();
    const std::size_t before = dav ? davServer->CountRequests("PUT") : ftpServer->Uploads().size();
    ASSERT_TRUE(Publish(fields, &cancel));
    const std::size_t after = dav ? davServer->CountRequests("PUT") : ftpServer->Uploads().size();
    EXPECT_EQ(after - before, kPictures - stamped + 1); // the rest and the script
    EXPECT_EQ(uploads().size(), std::size_t(kPictures));
    for (const std::uint32_t stamp : document.Stamps())
        EXPECT_NE(stamp, 0u);
}

INSTANTIATE_TEST_SUITE_P(Methods, RemoteCancelTest,
                         ::testing::Values(std::make_pair("DAV", 1), std::make_pair("DAV", 4),
                                           std::make_pair("FTP", 1)),
                         [](const auto& info) {
                             return std::string(info.param.first) + std::to_string(info.param.second);
                         });

} // namespace
