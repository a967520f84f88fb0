/*
 * Publishes slide shows to WebDAV and FTP servers started for the tests, then compares what
 * arrived, what the user was told and which time stamps the document keeps. A run has three steps:
 * Prepare writes the temporary script and page files, OnOK sends them with the pictures and holds
 * the new times in the publisher's data, and Finish removes the temporary files and, when told
 * true, carries the times into the document's rows. Document, profile, prompt, feedback and
 * remembered passwords live in the fixture and outlast each publisher, so a later run in a test
 * starts from what the earlier one left. The remaining tests cover the dialog's fields, names,
 * progress text and stamps without a server.
 */
#include "publish/RemotePublisher.h"

#include "RemoteTestSupport.h"
#include "base/CancelFlag.h"
#include "base/MemoryProfile.h"
#include "publish/RememberedPasswords.h"
#include "publish/RemoteDialogState.h"
#include "publish/RemoteSettings.h"
#include "publish/TransferProgressText.h"
#include "publish/XMLHTTPRequest.h"
#include "support/ApacheDavTestServer.h"
#include "support/CannedHttpServer.h"
#include "support/DavTestServer.h"
#include "support/FtpTestServer.h"
#include "support/NginxDavTestServer.h"
#include "support/PictureFixtures.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"
#include "web/WebPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The method a test's server is for: "DAV" for each WebDAV server.
std::string MethodOf(const std::string& server)
{
    // The tests' kinds are finer than the program's methods: "NginxDAV1", "NginxDAV2" and "Apache"
    // all become "DAV", which is also the profile section their fields are saved in.
    return server == "FTP" ? "FTP" : "DAV";
}

// One server of any kind, seen the same way by the tests: lighttpd, nginx
// (class 1, or class 2 alone with its lock zone), Apache (mod_dir at its
// stock index), or FTP.
struct AnyServer {
    // Exactly one of the two pointers is set. The accessors below test dav and otherwise use ftp
    // without a check, so a new kind has to fill one of them.
    std::unique_ptr<WebDavTestServer> dav;
    std::unique_ptr<FtpTestServer> ftp;

    // A kind that matches none of the four WebDAV names starts the FTP server, so a misspelt kind
    // runs the FTP case instead of failing.
    explicit AnyServer(const std::string& kind)
    {
        if (kind == "DAV")
            dav = std::make_unique<DavTestServer>();
        else if (kind == "NginxDAV1")
            dav = std::make_unique<NginxDavTestServer>();
        else if (kind == "NginxDAV2")
            dav = std::make_unique<NginxDavTestServer>(NginxDavTestServer::Options{"", "", true});
        else if (kind == "Apache")
            dav = std::make_unique<ApacheDavTestServer>();
        else
            ftp = std::make_unique<FtpTestServer>();
    }
    std::string Host() const { return dav ? dav->Host() : ftp->Host(); }
    fs::path Root() const { return dav ? dav->Root() : ftp->Root(); }
    // The WebDAV servers here are started without a login, so user and password are empty for
    // them; the FTP server expects this pair.
    std::string User() const { return dav ? "" : "alice"; }
    std::string Password() const { return dav ? "" : "secret"; }
    // Every upload so far, as paths below the root.
    std::vector<std::string> Uploads() const
    {
        // FTP uploads come back already relative to the root, so they need no change to be
        // compared with the WebDAV ones.
        if (ftp)
            return ftp->Uploads();
        std::vector<std::string> paths;
        // Request paths begin with a slash that the FTP names lack. Cutting it turns
        // "/show/show.rp" into "show/show.rp", so one expected list serves both kinds.
        for (const std::string& path : dav->AcceptedPaths("PUT"))
            paths.push_back(path.substr(1));
        return paths;
    }
};

class RemotePublishTest : public ::testing::TestWithParam<const char*> {
protected:
    // The publisher gets the document, profile, prompt, feedback and passwords from outside, so
    // they are members here and outlive every publisher a test creates.
    TempDir local;
    MemoryProfile profile;
    RecordingPrompt prompt;
    RecordingFeedback feedback;
    // Shared by all runs of one test: a password accepted in one run can be looked up after it,
    // under its method, server and user.
    RememberedPasswords remembered;
    TestRemoteDocument document;

    void SetUp() override
    {
        // With this at 0 the tests are about the uploads alone. The test that looks for the .ram
        // metafile builds its own profile and leaves the setting out.
        profile.WriteProfileInt("Script", "GenRAM", 0);
        // Each file's text contains its own name, so a picture stored under the wrong name shows
        // up when the contents are compared.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            local.WriteText(name, PictureText(name, std::string("picture ") + name));
        // Four rows but three different files. The document's Stamps() has one entry for each row
        // (a, b, a, c), while the publisher's times have one for each different path (a, b, c);
        // the indexes in the tests below depend on which of the two is read.
        document.AddPicture(local.File("a.jpg").string());
        document.AddPicture(local.File("b.jpg").string());
        document.AddPicture(local.File("a.jpg").string()); // listed once, sent once
        document.AddPicture(local.File("c.jpg").string());
    }

    RemoteFields Fields(const AnyServer& server, const std::string& directory = "") const
    {
        // The method comes from the test's parameter and not from the server passed in, so the
        // server must be of the parameter's kind. A test without a parameter cannot call this.
        return {MethodOf(GetParam()), server.Host(), directory, server.User(), server.Password()};
    }

    // One use of the command: prepare, one OK press, finish. Returns the
    // uploads it made.
    std::vector<std::string> Publish(const AnyServer& server, bool locationChanged = false)
    {
        // The servers' upload lists grow over the whole test. The count taken before the run marks
        // where this run's own uploads start.
        const std::size_t before = server.Uploads().size();
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        EXPECT_TRUE(publisher.Prepare());
        // Stands in for the user editing the place in the dialog, which is what sets this flag; it
        // has to be set before OnOK, where the decision on what to send is made.
        publisher.GetData().locationChanged = locationChanged;
        const bool ok = publisher.OnOK(Fields(server));
        EXPECT_TRUE(ok) << (prompt.errors.empty() ? "" : prompt.errors.back());
        // Finish(true) is what puts the new stamps into the document. Without it the next run
        // would find the old ones and send the pictures again.
        publisher.Finish(ok);
        const auto all = server.Uploads();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
};

// Six runs over one document, each relying on the stamps left by those before it, so the steps
// cannot be reordered or dropped singly.
TEST_P(RemotePublishTest, SendsOnlyWhatChanged)
{
    AnyServer server(GetParam());
    using Paths = std::vector<std::string>;
    profile.WriteProfileInt("Publish", "Web", 0); // the pictures alone are in question here

    // Only this run is sorted, since the order among several pictures is not part of the check.
    // The later runs with one picture are compared as they come, which also proves that the script
    // follows the picture.
    auto sent = Publish(server);
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (Paths{"show/image/a.jpg", "show/image/b.jpg", "show/image/c.jpg", "show/show.rp"}));
    EXPECT_EQ(ReadFileText(server.Root() / "show" / "image" / "b.jpg"), PictureText("b.jpg", "picture b.jpg"));
    EXPECT_NE(ReadFileText(server.Root() / "show" / "show.rp").find("image/a.jpg"), std::string::npos);
    const auto first = document.Stamps();
    // One stamp for each of the four rows; 0 stands for a picture that was never sent.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first[0], 0u);
    EXPECT_EQ(first[0], first[2]); // both rows of a.jpg
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(feedback.waiting, 0);
    EXPECT_EQ(feedback.progress.back(), "");

    // Nothing changed: only the script goes again.
    document.modified = false;
    // Cleared so that the check for "Transferring file 'a.jpg'" looks at the second run alone and
    // does not find the line of the first.
    feedback.progress.clear();
    // The script is sent in every run; the pictures stay because their stamps match their files
    // and the server still has them. As no stamp changes, the document must not become modified
    // either.
    EXPECT_EQ(Publish(server), Paths{"show/show.rp"});
    EXPECT_FALSE(feedback.Showed("Transferring file 'a.jpg'"));
    EXPECT_FALSE(document.modified);

    // A touched picture goes alone, before the script, and only its rows
    // get a new stamp.
    const fs::path b = local.File("b.jpg");
    // Only the write time moves and the content stays the same, so this shows that the time, not
    // the bytes, decides whether a picture goes.
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::hours(3));
    EXPECT_EQ(Publish(server), (Paths{"show/image/b.jpg", "show/show.rp"}));
    const auto third = document.Stamps();
    // Rows 0 and 3 are a.jpg and c.jpg, which did not go and keep the stamps of the first run; row
    // 1 is b.jpg.
    EXPECT_EQ(third[0], first[0]);
    EXPECT_NE(third[1], first[1]);
    EXPECT_EQ(third[3], first[3]);

    // A picture gone from the server goes again.
    fs::remove(server.Root() / "show" / "image" / "c.jpg");
    EXPECT_EQ(Publish(server), (Paths{"show/image/c.jpg", "show/show.rp"}));

    // An edited location sends everything, even where the pictures are.
    EXPECT_EQ(Publish(server, true).size(), 4u);

    // Another server: everything goes.
    AnyServer other(GetParam());
    // The rows still carry stamps from the first server, and these say nothing about this one; the
    // changed location makes the run ignore them.
    sent = Publish(other, true);
    EXPECT_EQ(sent.size(), 4u);
}

// With the page beside the script, as publishing has it by default: the
// second run sends no picture and the third only the one that changed, on
// every server (Apache hands requests for a folder holding index.html to
// that file).
TEST_P(RemotePublishTest, ThreePublishesInARowWithThePage)
{
    // The page is left on here, unlike in SendsOnlyWhatChanged, because an index.html in the
    // project folder can change how a server answers for that folder, and that could make the
    // pictures look absent in the second run.
    AnyServer server(GetParam());
    using Paths = std::vector<std::string>;
    // Written in sorted order, as the lambda sorts what was sent before it is compared. In the
    // longer lists "show/image/..." comes before "show/index.html", since m sorts before n.
    const Paths page{"show/index.html", "show/realpix.js", "show/show.rp"};
    const auto publish = [&] {
        Paths sent = Publish(server);
        std::sort(sent.begin(), sent.end());
        return sent;
    };
    EXPECT_EQ(publish(), (Paths{"show/image/a.jpg", "show/image/b.jpg", "show/image/c.jpg", "show/index.html",
                                "show/realpix.js", "show/show.rp"}));
    EXPECT_EQ(publish(), page);
    const fs::path b = local.File("b.jpg");
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::hours(3));
    EXPECT_EQ(publish(), (Paths{"show/image/b.jpg", "show/index.html", "show/realpix.js", "show/show.rp"}));
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list. The same form is used further down.
    EXPECT_TRUE(prompt.errors.empty()) << prompt.errors.front();
}

TEST_P(RemotePublishTest, TheWebPageGoesBesideTheScriptUnlessTurnedOff)
{
    AnyServer server(GetParam());
    using Paths = std::vector<std::string>;
    const fs::path project = server.Root() / "show";

    // By default every run sends the page and the player, even when no
    // picture changed; the page embeds the script that was just sent.
    for (int run = 0; run < 2; ++run) {
        auto sent = Publish(server);
        std::sort(sent.begin(), sent.end());
        // std::includes needs both ranges sorted: this list is written that way and sent was
        // sorted just above.
        const Paths page{"show/index.html", "show/realpix.js"};
        EXPECT_TRUE(std::includes(sent.begin(), sent.end(), page.begin(), page.end())) << "run " << run;
        // The first run sends three pictures, the script, the page and the player, which makes 6;
        // the second sends no picture, which leaves 3.
        EXPECT_EQ(sent.size(), run == 0 ? 6u : 3u);
    }
    const std::string script = ReadFileText(project / "show.rp");
    // The page is rebuilt from the script read back from the server. An exact match proves that
    // the page embeds the script that lies beside it and not an earlier one.
    EXPECT_EQ(ReadFileText(project / "index.html"), MakeWebPage(script, "show.rp"));
    EXPECT_EQ(ReadFileText(project / "realpix.js"), std::string(GetWebPlayer()));

    // Turned off, neither goes, and the temporary files are gone either way.
    fs::remove(project / "index.html");
    // Both files are removed first, so that finding them absent after the next run means that it
    // did not send them.
    fs::remove(project / "realpix.js");
    profile.WriteProfileInt("Publish", "Web", 0);
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    // The page files are chosen in Prepare, so the setting has to be in the profile before that
    // call; changing it between Prepare and OnOK would come too late for this list.
    EXPECT_TRUE(publisher.GetData().pageFiles.empty());
    ASSERT_TRUE(publisher.OnOK(Fields(server)));
    publisher.Finish(true);
    EXPECT_FALSE(fs::exists(project / "index.html"));
    EXPECT_FALSE(fs::exists(project / "realpix.js"));
    EXPECT_TRUE(fs::exists(project / "show.rp"));
}

// No server is started: the temporary files come into being in Prepare, before anything is sent.
TEST(RemotePublishPage, TemporaryFilesAreRemovedAtFinishOrWithThePublisher)
{
    MemoryProfile profile;
    profile.WriteProfileInt("Script", "GenRAM", 0);
    RecordingPrompt prompt;
    RecordingFeedback feedback;
    RememberedPasswords remembered;
    TestRemoteDocument document;
    // A publisher that never reaches Finish (a test or a face that stops
    // after Prepare) leaves nothing in the temporary folder either.
    for (const bool finish : {true, false}) {
        // Kept outside the inner block, so that the paths can still be checked once the publisher
        // has been destroyed.
        std::vector<std::string> paths;
        {
            CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
            ASSERT_TRUE(publisher.Prepare());
            const auto files = publisher.GetData().pageFiles;
            ASSERT_EQ(files.size(), 2u);
            EXPECT_EQ(files[0].name, "index.html");
            EXPECT_EQ(files[1].name, "realpix.js");
            // All three temporary files of a run: the script, the page and the player. The lines
            // before check the order of the last two.
            paths = {publisher.GetData().scriptPath, files[0].path, files[1].path};
            for (const std::string& path : paths)
                EXPECT_TRUE(fs::exists(path));
            if (finish) {
                // Finish(false) is the cancelled or failed end; the files must go there just as
                // after a success.
                publisher.Finish(false);
                for (const std::string& path : paths)
                    EXPECT_FALSE(fs::exists(path)) << path;
            }
        }
        for (const std::string& path : paths)
            EXPECT_FALSE(fs::exists(path)) << path << (finish ? " after Finish" : " without Finish");
    }
}

// Reads the profile right after OnOK, with no Finish: the fields are saved by the OK press itself.
TEST_P(RemotePublishTest, ProfileKeepsTheFieldsButNeverThePassword)
{
    AnyServer server(GetParam());
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    RemoteFields fields = Fields(server);
    ASSERT_TRUE(publisher.OnOK(fields));
    const std::string method = MethodOf(GetParam());
    EXPECT_EQ(profile.GetProfileString("Settings", "Transfer", ""), method);
    EXPECT_EQ(profile.GetProfileString(method, "Server", ""), server.Host());
    EXPECT_EQ(profile.GetProfileString(method, "User", ""), server.User());
    // The directory was left empty, yet its key must be written, so only its presence is checked
    // and not its value.
    EXPECT_TRUE(profile.Contains(method, "Dir"));
    // Every section that holds remote fields is searched, including that of the method not used in
    // this run.
    for (const char* section : {"Settings", "FTP", "DAV"})
        EXPECT_FALSE(profile.Contains(section, "Password"));
    // The caller hands the password in, since the profile has none. "kept" comes back unchanged
    // beside the fields that were read.
    const RemoteFields loaded = LoadRemoteFields(profile, "kept");
    EXPECT_EQ(loaded.method, method);
    EXPECT_EQ(loaded.server, server.Host());
    EXPECT_EQ(loaded.password, "kept");
}

// In FTP a line break ends a command, so this file name, if sent as it stands, would make the
// server read "DELE a.jpg" as a command of its own. The check that a.jpg still exists after the
// run is for that.
TEST_P(RemotePublishTest, FileNamesWithLineBreaksAreRefused)
{
    AnyServer server(GetParam());
    const fs::path odd = local.WriteText("x\r\nDELE a.jpg", PictureText("a.jpg", "odd"));
    // Added last, so its entry is times.back() below.
    document.AddPicture(odd.string());
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    const bool ok = publisher.OnOK(Fields(server));
    // Holds for both methods. Whether the run succeeds is checked for FTP alone, below.
    for (const std::string& path : server.Uploads())
        EXPECT_EQ(path.find('\n'), std::string::npos);
    EXPECT_TRUE(fs::exists(server.Root() / "show" / "image" / "a.jpg"));
    // FTP cannot carry the name at all: the picture keeps its old time, the
    // others go, and the run fails naming it.
    if (std::string(GetParam()) == "FTP") {
        EXPECT_FALSE(ok);
        // A default stamp means never sent, so the next run tries this picture again.
        EXPECT_TRUE(IsDefaultStamp(publisher.GetData().times.back()));
        // Two messages: one that names the picture, with its line break shown as it is, and the
        // closing one for the image folder.
        ASSERT_EQ(prompt.errors.size(), 2u);
        EXPECT_NE(prompt.errors[0].find("'x\r\nDELE a.jpg'"), std::string::npos) << prompt.errors[0];
        EXPECT_EQ(prompt.errors[1].rfind("Sorry, failed to transfer image(s) to directory:", 0), 0u);
    }
}

// The picture names a script or page on the server refers to (image/NAME).
std::set<std::string> NamedPictures(const fs::path& file)
{
    // A file that is not on the server names no pictures, so a caller's loop over the result
    // passes for it.
    std::set<std::string> names;
    if (!fs::exists(file))
        return names;
    const std::string text = ReadFileText(file);
    // The class holds neither a quote nor a slash, so a match stops at the end of the name:
    // name="image/a.jpg" gives "a.jpg". A percent escape would be returned as written, not
    // decoded; the names used here contain none.
    static const std::regex reference("image/([A-Za-z0-9._%-]+)");
    // The iterator points into text, so text has to be a named string that outlives the loop. A
    // picture named several times enters the set once.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// A run stopped anywhere leaves on the server the script and page of the
// run before (whose pictures are there) or new ones whose pictures all
// arrived: never a page that names a picture the server lacks.
TEST_P(RemotePublishTest, AStoppedRunLeavesNoPageWithoutItsPictures)
{
    // A case stops the run through one of the feedback's two hooks: the picture count reported
    // during the transfer, or the text of a progress line.
    struct Case {
        const char* name;
        int afterPictures;      // stop once this many pictures went; -1: not by count
        const char* duringLine; // or stop at this progress line
        bool oldScriptStays;    // the stop comes before the script can go
    };
    // Eight pictures are new in the second run, so 4 is half of them. With 0 the very first
    // transfer report already asks for the stop.
    const Case cases[] = {
        {"after 0 pictures", 0, "", true},
        {"after 1 picture", 1, "", true},
        {"after half the pictures", 4, "", true},
        {"during the script", -1, "Transferring script file 'show.rp'", false},
        {"during the page", -1, "Transferring file 'index.html'", false},
    };
    // With two connections another picture can be under way when the stop is asked for, which is
    // the harder case for keeping the script and the stored pictures in step.
    profile.WriteProfileInt("Publish", "Connections", 2);
    for (const Case& c : cases) {
        AnyServer server(GetParam());
        // A fresh document for each case, as each case also has a fresh server: stamps left by an
        // earlier case would describe pictures this server never got.
        TestRemoteDocument show;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            show.AddPicture(local.File(name).string());
        {
            // The earlier, complete run. It leaves a script and a page whose three pictures are
            // all there, which is the state a stopped run has to preserve or replace as a whole.
            CRemotePublisher first(show, profile, prompt, feedback, remembered);
            ASSERT_TRUE(first.Prepare());
            ASSERT_TRUE(first.OnOK(Fields(server))) << c.name;
            first.Finish(true);
        }
        const fs::path project = server.Root() / "show";
        const std::set<std::string> before = NamedPictures(project / "show.rp");
        ASSERT_EQ(before.size(), 3u);
        // The three old pictures are stamped and on the server, so only these eight are left to
        // send.
        for (int i = 0; i < 8; ++i)
            show.AddPicture(
                local.WriteText("new" + std::to_string(i) + ".jpg", PictureText("x.jpg", "new picture")).string());

        // Declared before the publisher that gets its address, so it is destroyed after it.
        CancelFlag stop;
        // The count is compared with >=, so a report that jumps past the wanted number still stops
        // the run.
        feedback.onTransfer = [&](const TransferProgress& progress) {
            if (c.afterPictures >= 0 && progress.picturesDone >= c.afterPictures)
                stop.Request();
        };
        feedback.onProgress = [&](const std::string& line) {
            if (line == c.duringLine)
                stop.Request();
        };
        CRemotePublisher publisher(show, profile, prompt, feedback, remembered);
        publisher.SetCancelFlag(&stop);
        ASSERT_TRUE(publisher.Prepare());
        const bool ok = publisher.OnOK(Fields(server));
        // Called with false whatever OnOK returned, so the new times do not reach the rows. The
        // checks below look only at the server, the result and the cancelled state.
        publisher.Finish(false);
        // The hooks capture this round's case and flag by reference, while the feedback belongs to
        // the fixture. Left in place, they would refer to objects that are gone in the next round,
        // whose first run reports progress before new hooks are set.
        feedback.onTransfer = nullptr;
        feedback.onProgress = nullptr;

        // The rule for all five cases: each picture named by a script or page on the server is
        // stored there, whichever version of the two it is.
        for (const fs::path& file : {project / "show.rp", project / "index.html"}) {
            for (const std::string& name : NamedPictures(file))
                EXPECT_TRUE(fs::exists(project / "image" / name)) << c.name << ": " << file << " names " << name;
        }
        // A stop before the script has a fixed outcome: failed, cancelled, and script and page
        // still naming the first three pictures. For a stop during the script or page only the
        // rule above is checked, not the result.
        if (c.oldScriptStays) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_TRUE(publisher.WasCancelled()) << c.name;
            EXPECT_EQ(NamedPictures(project / "show.rp"), before) << c.name;
            EXPECT_EQ(NamedPictures(project / "index.html"), before) << c.name;
        }
    }
    // A stop the user asked for is no failure, so none of the runs may show an error.
    EXPECT_TRUE(prompt.errors.empty()) << prompt.errors.front();
}

// The parameter serves as the test's name too, so it has to be made of letters and digits alone,
// as GoogleTest requires of test names.
INSTANTIATE_TEST_SUITE_P(Methods, RemotePublishTest,
                         ::testing::Values("DAV", "NginxDAV1", "NginxDAV2", "Apache", "FTP"),
                         [](const auto& info) { return std::string(info.param); });

// The WebDAV run's ends, each with its message. They count the script's and
// the pictures' requests: the page is left out unless a test turns it on.
class DavRunTest : public RemotePublishTest {
protected:
    // Tests of this fixture are written with TEST_F and have no parameter, so Fields() and
    // Publish() of the base, which read it, must not be called in them. Each test spells out its
    // RemoteFields instead.
    void SetUp() override
    {
        RemotePublishTest::SetUp();
        profile.WriteProfileInt("Publish", "Web", 0);
    }
};

// A page file the server refuses stops neither the pictures nor the script;
// the run ends with a message naming the file and the server's answer.
TEST_F(DavRunTest, ARefusedPageFileStopsNeitherThePicturesNorTheScript)
{
    // Overrides the fixture's setting, as this test is about the page's own files.
    profile.WriteProfileInt("Publish", "Web", 1);
    DavTestServer::Options serverOptions;
    // The prefix is the full path of one file, so the server refuses the player alone and takes
    // index.html beside it.
    serverOptions.readOnlyPrefix = "/pub/show/realpix.js";
    DavTestServer server(serverOptions);
    fs::create_directories(server.Root() / "pub");
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "pub", "", ""}));
    // The whole list is compared, so this is also the check that no second message appears.
    EXPECT_EQ(prompt.errors,
              std::vector<std::string>{"Sorry, couldn't create the file \n'realpix.js' at project "
                                       "directory:\n\nhttp://" +
                                       server.Host() + "/pub/show/\n\nThe server answered 403 Forbidden."});
    auto puts = server.AcceptedPaths("PUT");
    std::sort(puts.begin(), puts.end());
    // Five of the six files arrived. A missing page file does not hold back the script, while a
    // missing picture does, as ARefusedPictureIsTriedAgainAlone shows.
    EXPECT_EQ(puts, (std::vector<std::string>{"/pub/show/image/a.jpg", "/pub/show/image/b.jpg", "/pub/show/image/c.jpg",
                                              "/pub/show/index.html", "/pub/show/show.rp"}));
    // The run failed, yet the pictures went and their new times are in the data, so the next OK
    // need not send them again.
    EXPECT_TRUE(publisher.GetData().timesChanged);
    EXPECT_EQ(feedback.waiting, 0);
}

TEST_F(DavRunTest, FailuresEndWithTheirMessage)
{
    DavTestServer::Options serverOptions;
    serverOptions.user = "alice";
    serverOptions.password = "secret";
    serverOptions.readOnlyPrefix = "/locked/";
    DavTestServer server(serverOptions);
    fs::create_directories(server.Root() / "locked");
    fs::create_directories(server.Root() / "ro" / "show" / "image");
    // One publisher takes both OK presses below: after a failure the dialog stays open, and the
    // same prepared files are used again.
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    const std::string base = "http://" + server.Host() + "/";

    // A wrong password: one challenge, the Part's message and the reason.
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "", "alice", "wrong"}));
    EXPECT_EQ(prompt.errors.back(), "Sorry, cannot connect to DAV\nservices for the resource:\n\n" + base +
                                        "\n\nThe server refused the user name or password.");
    // The focus goes to the field the user has to correct, here the password.
    EXPECT_EQ(feedback.focused, std::vector<RemoteField>{RemoteField::Password});
    // OPTIONS, and the listing asked beside it, refused after one challenge each.
    auto log = server.Log();
    // OPTIONS and PROPFIND are asked side by side and can reach the log in either order, hence the
    // sort. Each stands there twice: the request that was challenged and the one repeated with the
    // password.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"OPTIONS / 401", "OPTIONS / 401", "PROPFIND /show/image/ 401",
                                             "PROPFIND /show/image/ 401"}));

    // The login works this time and the refusal comes from making the project folder, so the
    // message names the project and the exact URL the server turned down.
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "locked", "alice", "secret"}));
    EXPECT_EQ(prompt.errors.back(), "Sorry, couldn't access the project\ndirectory 'show' at:\n\n" + base +
                                        "locked/\n\nThe server refused to create the folder " + base +
                                        "locked/show/: The server answered 403 Forbidden.");
    EXPECT_TRUE(feedback.Showed("Creating directory 'show'"));
    EXPECT_EQ(feedback.waiting, 0);
    // Neither press got as far as a picture, so there is no new time to keep.
    EXPECT_FALSE(publisher.GetData().timesChanged);
}

TEST_F(DavRunTest, ARefusedPictureIsTriedAgainAlone)
{
    DavTestServer server;
    // No type for .jpeg: that one picture cannot go.
    const fs::path jpeg = local.WriteText("d.jpeg", PictureText("d.jpeg", "jpeg"));
    // Comes last among the pictures, so times.back() below is its entry.
    document.AddPicture(jpeg.string());
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    const RemoteFields fields{"DAV", server.Host(), "pub", "", ""};
    fs::create_directories(server.Root() / "pub");

    EXPECT_FALSE(publisher.OnOK(fields));
    const std::string image = "http://" + server.Host() + "/pub/show/image/";
    EXPECT_EQ(prompt.errors.back(), "Sorry, failed to transfer image(s) to directory:\n\n" + image);
    // The three pictures, and no script while a picture it names is missing.
    EXPECT_EQ(server.CountRequests("PUT"), 3);
    // The times of the three pictures that arrived are held in the publisher's data, while the
    // refused one keeps the default and stays due.
    EXPECT_TRUE(publisher.GetData().timesChanged);
    EXPECT_TRUE(IsDefaultStamp(publisher.GetData().times.back()));

    // The dialog stays open; the next OK sends only what is missing.
    EXPECT_FALSE(publisher.OnOK(fields));
    EXPECT_EQ(server.CountRequests("PUT"), 3);

    // Cancel: the rows keep their stamps.
    publisher.Finish(false);
    for (const std::uint32_t stamp : document.Stamps())
        EXPECT_EQ(stamp, 0u);
    EXPECT_FALSE(document.modified);
}

TEST_F(DavRunTest, ARefusingServerChangesNoStamp)
{
    DavTestServer::Options serverOptions;
    serverOptions.readOnlyPrefix = "/pub/show/image/";
    DavTestServer server(serverOptions);
    // The folders exist beforehand, so the refusal hits the pictures themselves and not the making
    // of their folder.
    fs::create_directories(server.Root() / "pub" / "show" / "image");
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "pub", "", ""}));
    EXPECT_EQ(prompt.errors.back(),
              "Sorry, failed to transfer image(s) to directory:\n\nhttp://" + server.Host() + "/pub/show/image/");
    // Compare ARefusedPictureIsTriedAgainAlone: there some pictures arrive and the flag is set,
    // here none does. The script is not stored either, as no PUT was accepted.
    EXPECT_FALSE(publisher.GetData().timesChanged);
    EXPECT_TRUE(server.AcceptedPaths("PUT").empty());
}

TEST_F(DavRunTest, ASilentServerEndsTheRun)
{
    SilentServer server;
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    // The second limit is the one the message quotes: {2, 1} ends in "for 1 second", and {2, 2,
    // 100} in EachFailureNamesItsCause in "for 2 seconds".
    publisher.SetLimits({2, 1});
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "pub", "", ""}));
    EXPECT_EQ(prompt.errors.back(),
              "Sorry, cannot connect to DAV\nservices for the resource:\n\nhttp://" + server.Host() +
                  "/pub/\n\nThe server stopped answering: less than 100 bytes a second came or went for 1 second.");
}

// The FTP run's ends.
class FtpRunTest : public RemotePublishTest {
protected:
    void SetUp() override
    {
        RemotePublishTest::SetUp();
        profile.WriteProfileInt("Publish", "Web", 0); // the runs' uploads are listed without the page
    }

    // One OK press with a publisher of its own and no Finish, so the callers see the effect of
    // OnOK alone. The publisher is gone on return; a test that needs its data afterwards has to
    // create one itself.
    bool Run(const FtpTestServer& server, const std::string& directory, const std::string& password = "secret")
    {
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        publisher.SetLimits({2, 1});
        EXPECT_TRUE(publisher.Prepare());
        return publisher.OnOK({"FTP", server.Host(), directory, "alice", password});
    }
};

TEST_F(FtpRunTest, LoginFailureShowsOnlyTheErrorText)
{
    FtpTestServer server;
    EXPECT_FALSE(Run(server, "", "wrong"));
    ASSERT_EQ(prompt.errors.size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The tests use it where the rest of a message is the server's or the system's own
    // wording.
    EXPECT_EQ(prompt.errors[0].rfind("FTP Error Message:\n'", 0), 0u) << prompt.errors[0];
    // 530 is FTP's reply code for a login that was not accepted.
    EXPECT_NE(prompt.errors[0].find("530"), std::string::npos) << prompt.errors[0];
    EXPECT_NE(prompt.errors[0].find("\nThe server refused the user name or password."), std::string::npos)
        << prompt.errors[0];
    EXPECT_EQ(feedback.focused, std::vector<RemoteField>{RemoteField::Password});
    // Find gives an empty string when nothing is stored: a password that was refused must not be
    // offered next time.
    EXPECT_EQ(remembered.Find("FTP", server.Host(), "alice"), "");
}

TEST_F(FtpRunTest, FoldersThatCannotBeReached)
{
    FtpTestServer::Options serverOptions;
    serverOptions.noEnter = {"pub/show", "ro/show/image"};
    serverOptions.noWrite = {"locked"};
    FtpTestServer server(serverOptions);
    fs::create_directories(server.Root() / "locked");
    // A missing folder of the directory is made (below), unless the server
    // refuses it.
    EXPECT_FALSE(Run(server, "locked/missing"));
    ASSERT_FALSE(prompt.errors.empty());
    EXPECT_EQ(
        prompt.errors.back().rfind("Sorry, couldn't access  \nremote directory:\n\n'locked/missing'\n\nThe folder "
                                   "'locked/missing' could not be made.\n\nThe server answered '550 ",
                                   0),
        0u)
        << prompt.errors.back();
    EXPECT_EQ(feedback.focused, std::vector<RemoteField>{RemoteField::Directory});
    // The password was right, but the run ended before the directory was reached, and nothing is
    // remembered. The run for "pub" below gets past the directory, fails at the project folder and
    // does leave the password.
    EXPECT_EQ(remembered.Find("FTP", server.Host(), "alice"), "");

    // A folder named like the project that cannot be entered blocks it.
    EXPECT_FALSE(Run(server, "pub"));
    EXPECT_TRUE(feedback.Showed("Existing file 'show'"));
    EXPECT_EQ(prompt.errors.back(), "Sorry, couldn't access  \nremote project directory:\n\n'show'");
    EXPECT_EQ(remembered.Find("FTP", server.Host(), "alice"), "secret");
    // The same server and user under the other method find nothing, since the method is part of
    // what a password is stored under.
    EXPECT_EQ(remembered.Find("DAV", server.Host(), "alice"), "");

    EXPECT_FALSE(Run(server, "ro"));
    // A folder that cannot be entered is taken for a missing one at first, so the run tries to
    // create it before it reports the failure.
    EXPECT_TRUE(feedback.Showed("Creating directory 'image'"));
    EXPECT_EQ(prompt.errors.back(), "Sorry, couldn't access  \nremote image directory:\n\n'show/image'");
    // No picture could go, so neither does the script that names them.
    EXPECT_TRUE(server.Uploads().empty());
    EXPECT_EQ(feedback.waiting, 0);

    // Missing folders of the directory are made one by one.
    EXPECT_TRUE(Run(server, "made/here")) << (prompt.errors.empty() ? "" : prompt.errors.back());
    EXPECT_TRUE(fs::exists(server.Root() / "made" / "here" / "show" / "image" / "c.jpg"));
    EXPECT_TRUE(feedback.Showed("Creating directory 'made'") && feedback.Showed("Creating directory 'here'"));
}

// What the server refused to store is reported as the WebDAV run reports it,
// and the dialog stays open (these runs used to end with OK).
TEST_F(FtpRunTest, RefusedStoresFailTheRun)
{
    // A script the server refuses to store (451) fails the run, after the
    // pictures, with the server's answer.
    FtpTestServer refusing({}, {"show.rp"});
    EXPECT_FALSE(Run(refusing, "ro"));
    ASSERT_EQ(prompt.errors.size(), 1u);
    EXPECT_EQ(
        prompt.errors[0].rfind("Sorry, couldn't create the script file \n'show.rp' at project directory:\n\nftp://" +
                                   refusing.Host() + "/ro/show/\n\nThe server answered '451 ",
                               0),
        0u)
        << prompt.errors[0];
    // The pictures go before the script, so they are in place although the script was refused.
    EXPECT_TRUE(fs::exists(refusing.Root() / "ro" / "show" / "image" / "c.jpg"));

    // The server keeps a piece of b.jpg but answers 451: the name is there,
    // the picture is not. The others keep their new times.
    prompt.errors.clear();
    FtpTestServer cutShort({}, {"b.jpg"});
    // Created here and not through Run, because the times are read after OnOK and need a living
    // publisher.
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"FTP", cutShort.Host(), "", "alice", "secret"}));
    EXPECT_EQ(prompt.errors, std::vector<std::string>{"Sorry, failed to transfer image(s) to directory:\n\nftp://" +
                                                      cutShort.Host() + "/show/image/"});
    // The piece of b.jpg proves that the name is on the server, so a later listing would show it.
    // Only the default time in times[1] makes the picture go again.
    ASSERT_TRUE(fs::exists(cutShort.Root() / "show" / "image" / "b.jpg"));
    // One entry for each different file: a.jpg, b.jpg and c.jpg at 0, 1 and 2, though a.jpg fills
    // two rows.
    const auto& times = publisher.GetData().times;
    EXPECT_FALSE(IsDefaultStamp(times[0]));
    EXPECT_TRUE(IsDefaultStamp(times[1]));
    EXPECT_FALSE(IsDefaultStamp(times[2]));
    EXPECT_TRUE(publisher.GetData().timesChanged);
}

TEST_F(FtpRunTest, EmptyDirectoryUsesTheLoginFolder)
{
    FtpTestServer server;
    // No directory is entered for an empty field, so the project folder is made where the login
    // ended, here the server's root.
    EXPECT_TRUE(Run(server, ""));
    EXPECT_TRUE(feedback.Showed("Reached directory ''"));
    EXPECT_TRUE(feedback.Showed("Reached subdirectory 'image'"));
    EXPECT_TRUE(fs::exists(server.Root() / "show" / "show.rp"));
    EXPECT_TRUE(prompt.errors.empty());
}

TEST_F(FtpRunTest, ASilentServerEndsTheRun)
{
    SilentServer silent;
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    publisher.SetLimits({2, 1});
    ASSERT_TRUE(publisher.Prepare());
    // The connection is accepted but no greeting follows, so only the short limits end this call.
    EXPECT_FALSE(publisher.OnOK({"FTP", silent.Host(), "", "alice", "secret"}));
    ASSERT_EQ(prompt.errors.size(), 1u);
    EXPECT_EQ(prompt.errors[0].rfind("FTP Error Message:\n'", 0), 0u);
}

TEST(RemoteDialog, FieldsFocusAndLocationChanges)
{
    MemoryProfile profile;
    RemotePublishData data;
    RememberedPasswords passwords;
    // Set beforehand to show that creating the dialog clears it: the flag must tell of edits made
    // in this dialog and not in an earlier one.
    data.locationChanged = true;
    {
        const RemoteDialogState dialog(profile, passwords, data);
        // An empty profile gives FTP as the method, and the focus starts at the server, the first
        // field that is empty.
        EXPECT_EQ(dialog.GetFields().method, "FTP");
        EXPECT_EQ(dialog.GetInitialFocus(), RemoteDialogState::Focus::Server);
        EXPECT_FALSE(data.locationChanged);
    }
    // The fifth field is the password, left empty here. It reaches the dialog through the
    // remembered passwords in the next line.
    SaveRemoteFields(profile, {"DAV", "s", "pub", "", ""});
    passwords.Remember("DAV", "s", "", "kept");
    RemoteDialogState dialog(profile, passwords, data);
    EXPECT_EQ(dialog.GetFields().server, "s");
    EXPECT_EQ(dialog.GetFields().password, "kept");
    // The focus goes to the first gap. The server is filled and the user is empty, so it is the
    // user's turn even though a password is present.
    EXPECT_EQ(dialog.GetInitialFocus(), RemoteDialogState::Focus::Username);
    dialog.SetUser("bob");
    // "kept" was stored for the empty user. Naming bob removes it, which leaves the password as
    // the next gap.
    EXPECT_EQ(dialog.GetInitialFocus(), RemoteDialogState::Focus::Password);
    dialog.SetPassword("typed");
    EXPECT_EQ(dialog.GetInitialFocus(), RemoteDialogState::Focus::Ok);
    // The method's switch keeps the fields and the place, not the password.
    dialog.SetMethod("FTP");
    EXPECT_EQ(dialog.GetFields().server, "s");
    EXPECT_EQ(dialog.GetFields().password, "");
    // User, password and method were changed by now, and none of them counts as a new place. The
    // directory, just below, does.
    EXPECT_FALSE(data.locationChanged);
    dialog.SetDirectory("other");
    EXPECT_TRUE(data.locationChanged);
    dialog.SetServer("t");
    EXPECT_EQ(dialog.GetFields().password, "");
}

// A password is offered only for the method, server and user it logged in
// with; changing any of them empties the box, going back offers it again.
TEST(RemoteDialog, APasswordBelongsToItsMethodServerAndUser)
{
    MemoryProfile profile;
    RemotePublishData data;
    RememberedPasswords passwords;
    // The two entries differ in method, server and user at once, so a mix of the two finds
    // nothing.
    passwords.Remember("FTP", "a", "bob", "ftp-secret");
    passwords.Remember("DAV", "b", "alice", "dav-secret");
    SaveRemoteFields(profile, {"FTP", "a", "", "bob", ""});
    RemoteDialogState dialog(profile, passwords, data);
    EXPECT_EQ(dialog.GetFields().password, "ftp-secret");
    struct Step {
        // The change is kept as a function and runs only in the loop below, in order, each step on
        // the state left by the one before.
        std::function<void()> change;
        std::string password;
    };
    // From FTP, a, bob the steps lead through DAV a bob, FTP a bob, FTP a alice, FTP a bob, FTP b
    // bob, DAV b bob, DAV b alice and DAV a alice. Only FTP a bob and DAV b alice match a stored
    // entry in all three parts, so only they fill the box.
    const std::vector<Step> steps = {
        {[&] { dialog.SetMethod("DAV"); }, ""},
        {[&] { dialog.SetMethod("FTP"); }, "ftp-secret"},
        {[&] { dialog.SetUser("alice"); }, ""},
        {[&] { dialog.SetUser("bob"); }, "ftp-secret"},
        {[&] { dialog.SetServer("b"); }, ""},
        {[&] { dialog.SetMethod("DAV"); }, ""},
        {[&] { dialog.SetUser("alice"); }, "dav-secret"},
        {[&] { dialog.SetServer("a"); }, ""},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        EXPECT_EQ(dialog.GetFields().password, steps[i].password) << "step " << i;
    }
}

TEST(RemotePublishNames, ProjectNameAndMetafileAddress)
{
    // The last extension is cut, and so is a dot left at the end. Where nothing but dots remains,
    // "script" is used: "...rps" would leave "..", which as a folder name means the parent. Dots
    // in front of other text stay, as in "..a".
    for (const auto& [title, project] : std::vector<std::pair<std::string, std::string>>{{"show.rps", "show"},
                                                                                         {"my.show.rps", "my.show"},
                                                                                         {"show", "show"},
                                                                                         {"show.", "show"},
                                                                                         {"", "script"},
                                                                                         {".rps", "script"},
                                                                                         {"..rps", "script"},
                                                                                         {"...rps", "script"},
                                                                                         {"..a.rps", "..a"}})
        EXPECT_EQ(CRemotePublisher::GetProjectName(title), project) << title;
    MemoryProfile profile;
    // The "Transfer" entry names the section that the server and directory are then read from.
    profile.WriteProfileString("Settings", "Transfer", "DAV");
    profile.WriteProfileString("DAV", "Server", "s");
    // The address is server, directory, project folder and script, with empty parts of the
    // directory dropped: "//pub//rp" yields pub and rp, hence "s/pub/rp/show/show.rp". It has no
    // scheme in front.
    for (const auto& [dir, address] :
         std::vector<std::pair<std::string, std::string>>{{"pub/rp", "s/pub/rp/show/show.rp"},
                                                          {"", "s/show/show.rp"},
                                                          {"/pub/", "s/pub/show/show.rp"},
                                                          {"//pub//rp", "s/pub/rp/show/show.rp"}}) {
        profile.WriteProfileString("DAV", "Dir", dir);
        EXPECT_EQ(CRemotePublisher::GetRemoteAddress(profile, "show"), address) << dir;
    }
}

TEST(RemotePublishProgress, PicturesAndBytesInOneLine)
{
    struct Case {
        // The values are, in order, pictures done, pictures in all, bytes sent and bytes to send.
        TransferProgress progress;
        const char* text;
    };
    // The total picks the unit for both numbers, in steps of 1000. Below 100 one decimal is shown,
    // from 100 on none, and digits are cut, not rounded: 31,260,000 bytes give 31.2, and 999,999
    // give 999 KB rather than 1000. Cutting keeps a figure from running ahead of what was sent.
    const Case cases[] = {
        {{12, 40, 31'260'000, 296'400'000}, "12 of 40 pictures, 31.2 of 296 MB"},
        {{0, 3, 0, 60'000}, "0 of 3 pictures, 0.0 of 60.0 KB"},
        {{1, 1, 999'999, 999'999}, "1 of 1 pictures, 999 of 999 KB"},
        {{0, 1, 99'999'999, 100'000'000}, "0 of 1 pictures, 99.9 of 100 MB"},
        {{0, 0, 0, 0}, "0 of 0 pictures, 0.0 of 0.0 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTransferProgress(c.progress), c.text);
}

TEST(RemotePublishStamps, WrittenIntoEveryRowOfThePathAndNeverAsATimeForNever)
{
    TestRemoteDocument document;
    document.AddPicture("/p/a.jpg");
    document.AddPicture("/p/b.jpg");
    document.AddPicture("/p/a.jpg");
    document.AddPicture("/p/A.jpg");
    // A stamp other than 0 is needed here, so that the 0 expected afterwards proves that the row
    // was overwritten and not just left alone.
    document.rows.SetRowValue(1, PackStamp(UnpackStamp(0x2A5A5A))); // b sent to another server before
    RemotePublishData data;
    // Each path once, with times in the same order beside it. "/p/A.jpg" differs from "/p/a.jpg"
    // in case alone and has to be treated as another file.
    data.pictures = {"/p/a.jpg", "/p/b.jpg", "/p/A.jpg"};
    const TimeValue sent = UnpackStamp(0x6E74A5);
    // b was not sent again after the location changed: it is "never sent" now.
    data.times = {sent, DefaultStamp(), DefaultStamp()};
    CRemotePublisher::WriteStampsBack(data, document.rows);
    // Rows 0 and 2 share a path and both get the stamp; b is reset to 0, and the row of A.jpg
    // keeps out of the stamp of a.jpg.
    EXPECT_EQ(document.Stamps(), (std::vector<std::uint32_t>{PackStamp(sent), 0u, PackStamp(sent), 0u}));
    // What the rows give back is what was written.
    EXPECT_EQ(UnpackStamp(document.Stamps()[0]), sent);
}

TEST(RemotePublishCommand, ScriptLandsAtThePublishedPathAndTheMetafileNamesTheServer)
{
    TempDir local;
    MemoryProfile profile;
    RecordingPrompt prompt;
    RecordingFeedback feedback;
    RememberedPasswords remembered;
    TestRemoteDocument document;
    document.pathName = local.File("show.rps").string();
    document.publishedScript = local.File("show.rp").string();
    // An earlier script at the published path, which has to survive as show.bak.
    local.WriteText("show.rp", "earlier");
    // The only picture does not exist, which is what makes Prepare ask its question.
    document.AddPicture(local.File("missing.jpg").string());
    DavTestServer server;
    fs::create_directories(server.Root() / "pub" / "rp");

    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    // Answering no ends Prepare with false. The same publisher can then be prepared again, as done
    // below with a yes.
    prompt.yes = false;
    EXPECT_FALSE(publisher.Prepare());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "The image source file\n'" + local.File("missing.jpg").string() +
                                       "'\nisn't accessible.\n\nDo you still want to continue?\n");
    prompt.yes = true;
    ASSERT_TRUE(publisher.Prepare());
    const std::string temporary = publisher.GetData().scriptPath;
    EXPECT_EQ(fs::path(temporary).filename().string().rfind("~SS", 0), 0u);
    // The run succeeds although the picture is missing: the user agreed to go on without it, so it
    // does not hold back the script.
    ASSERT_TRUE(publisher.OnOK({"DAV", server.Host(), "pub/rp", "", ""}));
    publisher.Finish(true);

    // After Finish(true) the temporary script is gone, the earlier local script is the backup, and
    // the new local one equals the server's byte for byte.
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(ReadFileText(local.File("show.bak")), "earlier");
    EXPECT_EQ(ReadFileText(local.File("show.rp")), ReadFileText(server.Root() / "pub" / "rp" / "show" / "show.rp"));
    const std::string metafile = ReadFileText(local.File("show.ram"));
    // The metafile names the place on the server and not the local path, so a player opening it
    // fetches the published show.
    EXPECT_NE(metafile.find(server.Host() + "/pub/rp/show/show.rp"), std::string::npos) << metafile;
}

TEST_F(DavRunTest, ALocalScriptThatCannotBeSavedSafelyStaysAndFinishSaysWhy)
{
    DavTestServer server;
    // The document has to exist as a real file here, because the second case publishes to its very
    // path and the test must see that it stays whole.
    document.pathName = local.WriteText("show.rps", "the document").string();
    local.WriteText("show.rp", "earlier");
    // A folder with something in it cannot be replaced by a renamed file, so keeping the earlier
    // script as show.bak is bound to fail.
    fs::create_directories(local.File("show.bak/taken")); // the backup's name is a full folder
    const std::string script = local.File("show.rp").string();
    struct Case {
        std::string published;
        std::string message; // how the failure starts
    };
    // First a backup that cannot be made, then a script path equal to the document's own. Both
    // have to stop before anything is written.
    const std::vector<Case> cases = {
        {script, "cannot keep the earlier " + script + " as " + local.File("show.bak").string() + ": "},
        {document.pathName,
         "cannot write the script " + document.pathName + ": it or its backup would replace the document itself"},
    };
    for (const Case& c : cases) {
        document.publishedScript = c.published;
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        ASSERT_TRUE(publisher.Prepare());
        const std::string temporary = publisher.GetData().scriptPath;
        // The upload is not affected: only the local copy fails, and that comes out in Finish.
        ASSERT_TRUE(publisher.OnOK({"DAV", server.Host(), "", "", ""}));
        publisher.Finish(true);

        // Only the start is compared, since in the first case the system's own error text follows
        // the colon.
        EXPECT_EQ(publisher.GetFinishResult().GetMessage().rfind(c.message, 0), 0u)
            << publisher.GetFinishResult().GetMessage();
        EXPECT_EQ(ReadFileText(script), "earlier");
        EXPECT_EQ(ReadFileText(document.pathName), "the document");
        // The temporary script is removed even when it could not be saved locally.
        EXPECT_FALSE(fs::exists(temporary));
    }
}

} // namespace

namespace {

// "DAV: 1" and then count headers of 100 bytes each.
CannedHttpServer::Headers ManyHeaders(std::size_t count)
{
    // The "DAV" header comes first, so the answer would pass for a WebDAV server's if its size
    // were accepted.
    CannedHttpServer::Headers headers = {{"DAV", "1"}};
    for (std::size_t i = 0; i < count; ++i)
        headers.emplace_back("X-Filler-" + std::to_string(100000 + i), std::string(82, 'x'));
    return headers;
}

// A failing run's message is the usual one, then one line on the cause.
TEST_F(DavRunTest, EachFailureNamesItsCause)
{
    using Answer = CannedHttpServer::Answer;
    using Delivery = CannedHttpServer::Delivery;
    // One server for all the cases, told before each what to answer. Its request log therefore
    // covers every run when it is read at the end.
    CannedHttpServer server;
    const std::string base = "http://" + server.Host() + "/pub/";
    const std::string noDav = "Sorry, cannot connect to DAV\nservices for the resource:\n\n" + base + "\n\n";
    const std::string project = "Sorry, couldn't access the project\ndirectory 'show' at:\n\n" + base + "\n\n";
    const std::string image = "Sorry, couldn't access the image directory at:\n\n" + base + "show/image/\n\n";
    // The good OPTIONS answer, for the cases that are to get past the first step and fail later.
    const Answer options{200, {{"DAV", "1"}}, ""};
    struct Case {
        const char* name;
        // Pairs of a request's method and the answer it gets.
        std::vector<std::pair<std::string, Answer>> answers;
        std::string message;
    };
    // The cases follow a run's steps: OPTIONS first, then the folders. A 405 to MKCOL can also
    // mean that the folder exists already; with PROPFIND refused as well there is no way to tell,
    // so the run must end there.
    const std::vector<Case> cases = {
        {"OPTIONS not allowed",
         {{"OPTIONS", {405, {}, ""}}},
         noDav + "The server does not offer WebDAV at this address."},
        {"no DAV header", {{"OPTIONS", {200, {}, ""}}}, noDav + "The server does not offer WebDAV at this address."},
        {"headers over their cap",
         {{"OPTIONS", {200, ManyHeaders(kMaxResponseHeaders / 100), ""}}},
         noDav + "The server's answer had a header block larger than 256 KB."},
        {"drips",
         {{"OPTIONS", {200, {{"DAV", "1"}}, std::string(200, 'x'), Delivery::Drip, 50}}},
         noDav + "The server stopped answering: less than 100 bytes a second came or went for 2 seconds."},
        {"PROPFIND not allowed",
         {{"OPTIONS", options}, {"PROPFIND", {405, {}, ""}}, {"MKCOL", {405, {}, ""}}},
         project + "The server does not answer PROPFIND here (405 Method Not Allowed), so it cannot tell which "
                   "folders exist."},
        {"PROPFIND never answered",
         {{"OPTIONS", options}, {"PROPFIND", {207, {}, "", Delivery::Never}}},
         image + "The server stopped answering: less than 100 bytes a second came or went for 2 seconds."},
        {"PROPFIND answer unreadable",
         {{"OPTIONS", options}, {"PROPFIND", {207, {{"Content-Type", "text/xml"}}, "<D:multistatus"}}},
         image + "The server's answer to PROPFIND was no WebDAV answer that could be read."},
    };
    for (const Case& c : cases) {
        server.SetResponse(201, {});
        server.SetAnswers(c.answers);
        // Emptied in each round, so that comparing the whole list proves there is one message for
        // each failure.
        prompt.errors.clear();
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        publisher.SetLimits({2, 2, 100});
        ASSERT_TRUE(publisher.Prepare());
        EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "pub", "", ""})) << c.name;
        EXPECT_EQ(prompt.errors, std::vector<std::string>{c.message}) << c.name;
    }
    // A run that cannot tell what the server holds sends nothing.
    for (const auto& request : server.Requests())
        EXPECT_NE(request.method, "PUT") << request.path;
}

// The folders of the directory that are missing are made one by one, above
// the project; a folder the server refuses to make is named.
TEST_F(DavRunTest, MissingFoldersAboveTheProjectAreMade)
{
    // TEST_F has no parameter, so the WebDAV kinds are gone through in a loop, and the kind is put
    // into each message to tell them apart.
    for (const char* kind : {"DAV", "NginxDAV1", "NginxDAV2", "Apache"}) {
        AnyServer server(kind);
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        ASSERT_TRUE(publisher.Prepare());
        EXPECT_TRUE(publisher.OnOK({"DAV", server.Host(), "new/er", "", ""}))
            << kind << (prompt.errors.empty() ? "" : prompt.errors.back());
        EXPECT_TRUE(fs::exists(server.Root() / "new" / "er" / "show" / "image" / "c.jpg")) << kind;
        EXPECT_TRUE(fs::exists(server.Root() / "new" / "er" / "show" / "show.rp")) << kind;
        EXPECT_TRUE(feedback.Showed("Creating directory 'new'") && feedback.Showed("Creating directory 'er'")) << kind;
        // Without this, the "Creating directory" lines of one kind would satisfy the check for the
        // next.
        feedback.progress.clear();
    }
    DavTestServer::Options options;
    options.readOnlyPrefix = "/locked/";
    DavTestServer locked(options);
    fs::create_directories(locked.Root() / "locked");
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"DAV", locked.Host(), "locked/new", "", ""}));
    const std::string base = "http://" + locked.Host() + "/locked/new/";
    // (lighttpd refuses the first folder asked for, before looking further up.)
    EXPECT_EQ(prompt.errors.back(), "Sorry, couldn't access the project\ndirectory 'show' at:\n\n" + base +
                                        "\n\nThe server refused to create the folder " + base +
                                        "show/: The server answered 403 Forbidden.");
}

// A picture that changes while it goes fails alone and is named; the
// others arrive and keep their new times.
TEST_F(DavRunTest, APictureChangedOnTheWayIsNamed)
{
    DavTestServer server;
    // 8 MiB, large enough that reports arrive while the picture is still on its way; the hook
    // below needs one of these.
    const std::uint64_t size = 8u << 20;
    std::vector<std::uint8_t> bytes(size, 0x5A);
    bytes[0] = 0xFF, bytes[1] = 0xD8, bytes[2] = 0xFF;
    const fs::path big = local.Write("big.jpg", bytes);
    document.AddPicture(big.string());
    bool changed = false;
    feedback.onTransfer = [&](const TransferProgress& progress) {
        // Once part of the last picture, big.jpg, has gone.
        const std::uint64_t start = progress.bytesToSend - size;
        if (!changed && progress.bytesSent > start && progress.bytesSent < progress.bytesToSend) {
            // Cutting the file to 1000 bytes leaves less than was announced for it. The flag makes
            // this happen once, though many reports follow.
            fs::resize_file(big, 1000);
            changed = true;
        }
    };
    // One connection keeps the pictures in order. With more, the byte count could not be matched
    // to big.jpg.
    profile.WriteProfileInt("Publish", "Connections", 1);
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    EXPECT_FALSE(publisher.OnOK({"DAV", server.Host(), "", "", ""}));
    // Makes sure the file really changed midway; otherwise the checks below would say nothing
    // about this case.
    ASSERT_TRUE(changed);
    EXPECT_EQ(prompt.errors,
              std::vector<std::string>{"Sorry, failed to transfer image(s) to directory:\n\nhttp://" + server.Host() +
                                       "/show/image/\n\nChanged or removed while being sent: "
                                       "'big.jpg'."});
    const auto& times = publisher.GetData().times;
    // a.jpg, b.jpg, c.jpg and big.jpg. Those before it keep their new times and only the last one
    // is due again.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_FALSE(IsDefaultStamp(times[0]));
    EXPECT_TRUE(IsDefaultStamp(times[3]));
}

// The bytes of a large picture are counted as they go, before its send ends.
TEST_F(DavRunTest, ProgressMovesWhileALargePictureGoes)
{
    DavTestServer server;
    const std::uint64_t size = 32u << 20;
    std::vector<std::uint8_t> bytes(size, 0x5A);
    // The start of a picture file laid over the filler bytes, so that the large file begins like
    // the small ones.
    const std::string head = PictureText("big.jpg", "");
    std::copy(head.begin(), head.end(), bytes.begin());
    document.AddPicture(local.Write("big.jpg", bytes).string());
    profile.WriteProfileInt("Publish", "Connections", 1);
    CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
    ASSERT_TRUE(publisher.Prepare());
    ASSERT_TRUE(publisher.OnOK({"DAV", server.Host(), "", "", ""}));
    // The last report has the full total. Taking off the size of big.jpg gives the bytes of the
    // three pictures before it.
    const std::uint64_t start = feedback.transfers.back().bytesToSend - size; // big.jpg goes last
    int midway = 0;
    for (const TransferProgress& progress : feedback.transfers)
        midway += progress.picturesDone == 3 && progress.bytesSent > start && progress.bytesSent < start + size;
    EXPECT_GT(midway, 1);
    // The count has to end exactly at the total, with no byte left out or counted twice.
    EXPECT_EQ(feedback.transfers.back().bytesSent, feedback.transfers.back().bytesToSend);
}

// "/pub/" and "pub" name the same folder: the URLs have no "//", and the
// image listing of a later run answers for every picture.
TEST_F(DavRunTest, SlashesAroundTheDirectoryAreDropped)
{
    NginxDavTestServer server; // it logs the paths as they were asked for
    fs::create_directories(server.Root() / "pub" / "my show");
    for (int run = 0; run < 2; ++run) {
        CRemotePublisher publisher(document, profile, prompt, feedback, remembered);
        ASSERT_TRUE(publisher.Prepare());
        // Two spellings of one folder. The second run has to find the pictures that the first one
        // stored.
        ASSERT_TRUE(publisher.OnOK({"DAV", server.Host(), run == 0 ? "/pub//my show/" : "pub/my show", "", ""}));
        // Puts the stamps into the rows, so the second run has unchanged pictures and depends on
        // the server's listing alone to skip them.
        publisher.Finish(true);
    }
    for (const std::string& line : server.Log())
        EXPECT_EQ(line.find("//"), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(server.Root() / "pub" / "my show" / "show" / "image" / "a.jpg"));
    // The image listing, and the project once before it was made; no
    // picture asked about alone.
    EXPECT_EQ(server.CountAllRequests("PROPFIND"), 3);
}

} // namespace
