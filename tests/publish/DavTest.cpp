/*
 * Tests the WebDAV client that uploads a show, from reading single headers to whole uploads. Plain
 * strings go to the parsing helpers; lighttpd and nginx show that files arrive, judged by their
 * root folders and logs; a server that replays set answers and one that stays silent cover what
 * real servers seldom do. Each test has its own server and client, so none depends on another.
 * Within a test the order matters, because the client's status, headers and failure describe its
 * latest request and must be read before the next one.
 */
#include "publish/DAV.h"

#include "support/AddressSpaceLimit.h"
#include "support/CannedHttpServer.h"
#include "support/DavTestServer.h"
#include "support/NginxDavTestServer.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// One value of the DAV header and whether it shows classes 1 and 2. A higher class implies class
// 1, so "2" and "3" both show it, but "3" does not show class 2. A class must stand alone between
// commas: "12" and a URL ending in 1 show nothing.
struct LevelCase {
    const char* header;
    bool level1;
    bool level2;
};

// clang-format off
const LevelCase kLevelCases[] = {
    {"1,2",                                       true,  true},
    {"1, 2",                                      true,  true},
    {"1,2,3",                                     true,  true},
    {"1, 2, <http://apache.org/dav/propset/fs/1>", true,  true},
    {"1",                                         true,  false}, // nginx
    {"2",                                         true,  true},  // nginx with its lock zone
    {"2,1",                                       true,  true},
    {" 1 ",                                       true,  false},
    {"1,3",                                       true,  false},
    {"3",                                         true,  false},
    {"<http://example.com/1>",                    false, false}, // a URL, no class
    {"12",                                        false, false},
    {"extended-mkcol",                            false, false},
    {"",                                          false, false},
};
// clang-format on

TEST(DavHeader, LevelsFromTheDavHeader)
{
    for (const LevelCase& c : kLevelCases) {
        EXPECT_EQ(CDAV::HeaderShowsLevel(c.header, 1), c.level1) << c.header;
        EXPECT_EQ(CDAV::HeaderShowsLevel(c.header, 2), c.level2) << c.header;
        // Level 3 is refused for each row, even for "1,2,3": the client answers for classes 1 and
        // 2 only.
        EXPECT_FALSE(CDAV::HeaderShowsLevel(c.header, 3)) << c.header;
    }
}

TEST(DavHeader, XmlMediaTypesWithParameters)
{
    // Case, blanks around the type and anything from the semicolon on make no difference.
    for (const char* type : {"text/xml", "application/xml;charset=utf-8", "text/xml; charset=\"utf-8\"",
                             "Application/XML", " text/xml ;x=y"})
        EXPECT_TRUE(CDAV::IsXmlMediaType(type)) << type;
    // The whole type has to match. One that merely begins with "text/xml" is refused, and so is
    // XHTML, although it is XML.
    for (const char* type : {"", "text/html", "text/xml-external-parsed-entity", "application/xhtml+xml", "xml"})
        EXPECT_FALSE(CDAV::IsXmlMediaType(type)) << type;
}

TEST(DavHeader, ContentTypesByExtension)
{
    // Only what follows the last dot counts, in lower case, so "Photo.JPG" finds the same type as
    // "photo.jpg".
    EXPECT_EQ(CDAV::GetExtension("Photo.JPG"), "jpg");
    EXPECT_EQ(CDAV::GetExtension("archive.tar.GZ"), "gz");
    EXPECT_EQ(CDAV::GetExtension("README"), "");
    EXPECT_EQ(CDAV::GetBinaryContentType("jpg"), "image/jpeg");
    // An extension without a type gives an empty string, and an upload without a type of its own
    // then fails; "jpeg" is such a case, not another spelling of "jpg".
    EXPECT_EQ(CDAV::GetBinaryContentType("jpeg"), "");
    EXPECT_EQ(CDAV::GetBinaryContentType("jpe"), "");
    EXPECT_EQ(CDAV::GetTextContentType("rp"), "image/vnd.rn-realpix");
    // Text and binary types are looked up apart, so a picture has no type as text.
    EXPECT_EQ(CDAV::GetTextContentType("jpg"), "");
}

// Against lighttpd with mod_webdav, as users run it.
class DavServerTest : public ::testing::Test {
protected:
    // Built anew for each test, so the server's folder starts empty and its log holds this test's
    // requests alone.
    DavTestServer server;
    TempDir local;
    CDAV dav;
};

TEST_F(DavServerTest, AnnouncesClassTwo)
{
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "", "", 2));
    // Fails against any server, since level 3 is never taken as shown.
    EXPECT_FALSE(dav.CheckOptions(server.Url(), "", "", 3));
}

TEST_F(DavServerTest, CollectionsAndResources)
{
    EXPECT_TRUE(dav.IsCollection(server.Url(), "", ""));
    EXPECT_FALSE(dav.IsResource(server.Url(), "", ""));
    // A missing URL is neither.
    EXPECT_FALSE(dav.IsCollection(server.Url() + "show/", "", ""));
    // Both questions answer no for a missing URL, so a no to one must not be read as a yes to the
    // other.
    EXPECT_FALSE(dav.IsResource(server.Url() + "show/", "", ""));

    // Takes the parent's URL and the new name apart; the name is encoded before it joins the URL.
    ASSERT_TRUE(dav.MakeCollection(server.Url(), "show", "", ""));
    EXPECT_TRUE(std::filesystem::is_directory(server.Root() / "show"));
    EXPECT_TRUE(dav.IsCollection(server.Url() + "show/", "", ""));
    // A second MKCOL is refused (405).
    EXPECT_FALSE(dav.MakeCollection(server.Url(), "show", "", ""));

    // The zero byte, the line feed and the bytes above 0x7F are there to be cut or altered by any
    // code that treats the file as text.
    const auto photo = local.Write("Photo.JPG", {0xFF, 0xD8, 0x00, 0x0A, 0xFF, 0xD9});
    // The file's own name is added to the URL, which therefore ends in a slash.
    ASSERT_TRUE(dav.PutBinary(server.Url() + "show/", photo.string(), "", "", ""));
    EXPECT_EQ(ReadFileBytes(server.Root() / "show" / "Photo.JPG"), ReadFileBytes(photo));
    EXPECT_TRUE(dav.IsResource(server.Url() + "show/Photo.JPG", "", ""));
    EXPECT_FALSE(dav.IsCollection(server.Url() + "show/Photo.JPG", "", ""));
}

TEST_F(DavServerTest, UploadsRefusedBeforeAnyRequest)
{
    // A file that exists but whose extension has no type, so only the type can be the reason for
    // the refusal.
    const auto jpeg = local.WriteText("photo.jpeg", "x");
    const auto noDot = local.WriteText("script", "x");
    EXPECT_FALSE(dav.PutBinary(server.Url(), jpeg.string(), "", "", ""));
    EXPECT_FALSE(dav.PutText(server.Url(), noDot.string(), "", "", ""));
    EXPECT_FALSE(dav.PutBinary(server.Url(), noDot.string(), "", "", ""));
    // The extension is known here, so it is the absent file that stops the upload.
    EXPECT_FALSE(dav.PutText(server.Url(), local.File("missing.rp").string(), "", "", ""));
    EXPECT_FALSE(dav.PutBinary(server.Url(), local.File("missing.jpg").string(), "", "", ""));
    // The server's log has seen no PUT, which shows that all five were refused on this side.
    EXPECT_EQ(server.CountAllRequests("PUT"), 0);
    // A given content type is used whatever the extension.
    EXPECT_TRUE(dav.PutText(server.Url(), noDot.string(), "", "", "text/plain"));
}

TEST_F(DavServerTest, NamesThatAreNotUrlSyntax)
{
    // "#" would cut the URL short and blanks are no URL syntax: the name
    // arrives as it is.
    for (const char* name : {"a#b.jpg", "two words.jpg", "100%.jpg", "q?x.jpg"}) {
        // Each name is also the file's content, so a file that landed under a wrong name cannot
        // pass. The name has to be encoded as a whole before it joins the URL, because EscapeUrl
        // leaves "#", "?" and "%" as they are.
        const auto photo = local.WriteText(name, name);
        ASSERT_TRUE(dav.PutBinary(server.Url(), photo.string(), "", "", "")) << name;
        EXPECT_EQ(ReadFileText(server.Root() / name), name);
    }
    ASSERT_TRUE(dav.MakeCollection(server.Url(), "my show", "", ""));
    EXPECT_TRUE(std::filesystem::is_directory(server.Root() / "my show"));
}

TEST_F(DavServerTest, TextUploadKeepsTheBytes)
{
    // The line ends are CR LF, which an upload that opened the file in text mode might change.
    const auto script = local.WriteText("show.rp", "<imfl>\r\n</imfl>\r\n");
    ASSERT_TRUE(dav.PutText(server.Url(), script.string(), "", "", ""));
    EXPECT_EQ(ReadFileText(server.Root() / "show.rp"), "<imfl>\r\n</imfl>\r\n");
}

namespace {

// Bytes that differ from place to place, so a piece sent twice or out of
// order shows.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    // The start value is fixed, so the same size gives the same bytes on every run.
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = 12345;
    for (std::uint8_t& byte : bytes) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, as the low bits of such a generator repeat soon; the lowest one
        // merely alternates between 0 and 1.
        byte = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

} // namespace

// The upload streams from the file; the second send after the Digest
// challenge starts again from its first byte.
TEST(DavUpload, ALargeFileArrivesWholeAfterAChallenge)
{
    DavTestServer::Options serverOptions;
    serverOptions.user = "alice";
    serverOptions.password = "secret";
    serverOptions.authMethod = "digest";
    DavTestServer server(serverOptions);
    TempDir local;
    // 3 MiB, so the file goes out in many pieces and a second send that did not rewind would lose
    // some.
    const auto photo = local.Write("big.jpg", Pattern(3u << 20));
    CDAV dav;
    ASSERT_TRUE(dav.PutBinary(server.Url(), photo.string(), "alice", "secret", ""));
    EXPECT_EQ(ReadFileBytes(server.Root() / "big.jpg"), ReadFileBytes(photo));
    // One refusal, then the upload with the answer to the challenge; a second 401 would mean that
    // answer was wrong.
    EXPECT_EQ(server.CountStatus(401), 1);
}

// A file that changes while it goes: what arrived is not the picture, so the
// upload fails.
TEST(DavUpload, AFileThatChangesOnTheWayFails)
{
    namespace fs = std::filesystem;
    // What is done to the file while it is being sent.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const Case cases[] = {
        {"shrinks", [](const fs::path& file) { fs::resize_file(file, 1000); }},
        {"grows", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "more"; }},
        {"vanishes", [](const fs::path& file) { fs::remove(file); }},
        {"is replaced",
         [](const fs::path& file) {
             // Writes a second file and renames it over the first. An upload that holds the old
             // file open goes on reading the old bytes to their end, so the change shows only when
             // the path is looked at again.
             std::ofstream(file.string() + ".new") << "other";
             fs::rename(file.string() + ".new", file);
         }},
    };
    DavTestServer server;
    TempDir local;
    for (const Case& c : cases) {
        // Written again for each case, because the one before has cut, extended, removed or
        // replaced it. At 8 MiB the upload is still under way when the observer first runs.
        const auto photo = local.Write("a.jpg", Pattern(8u << 20));
        CDAV dav;
        bool changed = false;
        dav.SetUploadObserver([&](std::uint64_t) {
            // The observer may be called many times; the change is made on the first call alone,
            // or "grows" would go on growing.
            if (!changed)
                c.change(photo);
            changed = true;
        });
        EXPECT_FALSE(dav.PutBinary(server.Url(), photo.string(), "", "", "")) << c.name;
        // Without this an observer that is never called would leave the file as it was and hide
        // why the case failed.
        EXPECT_TRUE(changed) << c.name;
        EXPECT_EQ(dav.GetFailure(), RequestFailure::FileChanged) << c.name;
    }
}

// nginx with Debian's WebDAV modules, as users run it: class 1, or class 2
// alone with its lock zone. Either serves everything publishing does.
TEST(DavNginx, ServesPublishingInBothConfigurations)
{
    for (const bool lockZone : {false, true}) {
        NginxDavTestServer server({"", "", lockZone});
        TempDir local;
        CDAV dav;
        const std::string url = server.Url();
        // With the lock zone nginx sends "2" alone, and the check for class 1 must accept that
        // too.
        ASSERT_TRUE(dav.CheckOptions(url, "", "", 1)) << lockZone;
        EXPECT_EQ(dav.GetResponseHeader("DAV"), lockZone ? "2" : "1");
        EXPECT_EQ(dav.CheckOptions(url, "", "", 2), lockZone);
        EXPECT_TRUE(dav.IsCollection(url, "", ""));

        ASSERT_TRUE(dav.MakeCollection(url, "show", "", ""));
        EXPECT_FALSE(dav.MakeCollection(url, "show", "", ""));
        // The name is taken already, which gives 405; the missing parent below gives 409. The
        // status is that of the latest request, so it is read straight after each call.
        EXPECT_EQ(dav.GetStatus(), 405);
        EXPECT_FALSE(dav.MakeCollection(url + "missing/", "show", "", ""));
        EXPECT_EQ(dav.GetStatus(), 409);

        const auto photo = local.Write("Photo.JPG", {0xFF, 0xD8, 0x00, 0x0A, 0xFF, 0xD9});
        ASSERT_TRUE(dav.PutBinary(url + "show/", photo.string(), "", "", ""));
        EXPECT_EQ(ReadFileBytes(server.Root() / "show" / "Photo.JPG"), ReadFileBytes(photo));
        // nginx 1.22 answers this one 500, not 409.
        EXPECT_FALSE(dav.PutBinary(url + "missing/", photo.string(), "", "", ""));
        EXPECT_TRUE(dav.IsResource(url + "show/Photo.JPG", "", ""));
        // QueryResource tells a missing file from a refusal, which the yes or no of IsResource
        // cannot.
        EXPECT_EQ(dav.QueryResource(url + "show/other.jpg", "", ""), CDAV::Resource::Missing);

        bool isCollection = false;
        std::set<std::string> names;
        ASSERT_EQ(dav.ListCollection(url + "show/", "", "", isCollection, names), CDAV::Listing::Listed);
        EXPECT_TRUE(isCollection);
        // The answer lists the collection as well, but the set holds only the files in it.
        EXPECT_EQ(names, std::set<std::string>{"Photo.JPG"});
    }
}

TEST(DavNginx, BasicAuthentication)
{
    NginxDavTestServer server({"alice", "secret", false});
    CDAV dav;
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "alice", "secret", 1));
    EXPECT_FALSE(dav.CheckOptions(server.Url(), "alice", "wrong", 1));
    // Sets a wrong password apart from other reasons for a failed check, such as a class the
    // server does not offer.
    EXPECT_TRUE(dav.CredentialsRefused());
}

// A Depth 1 answer: the collection itself (by path or by full URL), its
// resources by decoded name, and nothing of sub-collections or of other
// folders a server might add.
TEST(DavListing, NamesOfTheResourcesDirectlyInTheCollection)
{
    // One entry of the answer; the marker for a collection is the element inside resourcetype, and
    // a file has it empty.
    const auto response = [](const std::string& href, bool collection) {
        return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop><D:resourcetype>" +
               (collection ? "<D:collection/>" : "") +
               "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
    };
    const auto parse = [](const std::string& body, bool& isCollection, std::set<std::string>& names) {
        CXmlDocument document;
        const std::string xml = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">" + body + "</D:multistatus>";
        // EXPECT and not ASSERT, because an ASSERT returns without a value and this lambda has to
        // return one.
        EXPECT_TRUE(document.Parse(xml.data(), xml.size()));
        return CDAV::ParseListing(document, "http://h:80/pub/show/image/", isCollection, names);
    };
    bool isCollection = false;
    std::set<std::string> names;
    // Only the two files directly in the folder stay. "sub/" is a collection, "other.jpg" lies one
    // level up and "deep.jpg" one level down. Names are decoded after the path is split, so
    // "a%231.jpg" gives "a#1.jpg".
    ASSERT_TRUE(parse(response("http://h:80/pub/show/image/", true) + response("/pub/show/image/a%231.jpg", false) +
                          response("/pub/show/image/two%20words.jpg", false) + response("/pub/show/image/sub/", true) +
                          response("/pub/show/other.jpg", false) + response("/pub/show/image/sub/deep.jpg", false),
                      isCollection, names));
    EXPECT_TRUE(isCollection);
    EXPECT_EQ(names, (std::set<std::string>{"a#1.jpg", "two words.jpg"}));

    // A plain resource named like the collection.
    ASSERT_TRUE(parse(response("/pub/show/image", false), isCollection, names));
    // The path matches without its closing slash, so the listing is read, and it says that the URL
    // is a file.
    EXPECT_FALSE(isCollection);
    // No answer about the collection itself: not a listing to trust.
    EXPECT_FALSE(parse(response("/pub/show/image/a.jpg", false), isCollection, names));
    // The names must be empty after a failure even though a.jpg was in the answer, so a caller
    // cannot use half a listing.
    EXPECT_TRUE(names.empty());
}

TEST(DavAuthentication, BasicAndDigestWithTheRightPasswordOnly)
{
    for (const char* method : {"basic", "digest"}) {
        DavTestServer::Options serverOptions;
        serverOptions.user = "alice";
        serverOptions.password = "secret";
        serverOptions.authMethod = method;
        DavTestServer server(serverOptions);
        CDAV dav;
        EXPECT_TRUE(dav.CheckOptions(server.Url(), "alice", "secret", 2)) << method;
        EXPECT_TRUE(dav.IsCollection(server.Url(), "alice", "secret")) << method;
        EXPECT_FALSE(dav.CheckOptions(server.Url(), "alice", "wrong", 2)) << method;
        // Without a user the server's challenge cannot be answered, so the 401 stands and the
        // check fails.
        EXPECT_FALSE(dav.CheckOptions(server.Url(), "", "", 2)) << method;
        EXPECT_FALSE(dav.IsCollection(server.Url(), "alice", "wrong")) << method;
    }
}

// Answers no real server here gives, from a server that replays them.
class DavCannedTest : public ::testing::Test {
protected:
    // Repeats the answer set last for each request that comes, and records the requests.
    CannedHttpServer server;
    CDAV dav;

    // The three helpers nest, as in Multistatus(Response(Propstat(true))), so a case can repeat
    // any level.
    static std::string Multistatus(const std::string& responses)
    {
        return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">" + responses + "</D:multistatus>";
    }
    static std::string Response(const std::string& propstats)
    {
        // The address is always /x. IsCollection and IsResource do not look at it, but
        // ListCollection does and refuses an answer about another URL.
        return "<D:response><D:href>/x</D:href>" + propstats + "</D:response>";
    }
    static std::string Propstat(bool collection)
    {
        return std::string("<D:propstat><D:prop><D:resourcetype>") + (collection ? "<D:collection/>" : "") +
               "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>";
    }
};

TEST_F(DavCannedTest, RepeatedDavHeadersAreJoined)
{
    server.SetResponse(200, {{"DAV", "1"}, {"DAV", "2"}});
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "", "", 2));
    // The values are joined in the order they came, and the name is found whatever its case.
    EXPECT_EQ(dav.GetResponseHeader("dav"), "1, 2");
    server.SetResponse(200, {{"DAV", "2"}, {"DAV", "1"}});
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "", "", 1));
    server.SetResponse(200, {});
    EXPECT_FALSE(dav.CheckOptions(server.Url(), "", "", 1));
    server.SetResponse(404, {{"DAV", "1,2"}});
    // The header alone is not enough: an error status fails the check even when both classes are
    // announced.
    EXPECT_FALSE(dav.CheckOptions(server.Url(), "", "", 1));
    // Every status below 400 is accepted.
    server.SetResponse(302, {{"DAV", "1,2"}, {"Location", "/elsewhere"}});
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "", "", 2));
}

TEST_F(DavCannedTest, PropfindAsksAboutTheUrlItself)
{
    server.SetResponse(207, {{"Content-Type", "text/xml"}}, Multistatus(Response(Propstat(true))));
    EXPECT_TRUE(dav.IsCollection(server.Url() + "show/", "", ""));
    const auto requests = server.Requests();
    // One question costs one request, with nothing sent ahead to probe the server.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PROPFIND");
    EXPECT_EQ(requests[0].path, "/show/");
    // Depth 0 asks about the URL alone; without it a server may answer for everything below.
    EXPECT_EQ(requests[0].Header("Depth"), "0");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/xml");
    // Compared byte for byte, so even a change of spacing or prefix in the request shows here.
    EXPECT_EQ(requests[0].body, "<propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>");
}

TEST_F(DavCannedTest, OnlyTheFirstResponseAndPropstatCount)
{
    // The two answers are listed apart because an answer that cannot be read is neither a
    // collection nor a resource.
    struct Case {
        const char* name;
        std::string contentType;
        std::string body;
        bool collection;
        bool resource;
    };
    // In readable XML a missing marker means a resource, even when there is no response element at
    // all. A wrong media type, broken XML or an empty body means neither. Elements are found by
    // namespace, so the prefix D is not needed.
    const Case cases[] = {
        {"collection first", "text/xml; charset=\"utf-8\"",
         Multistatus(Response(Propstat(true)) + Response(Propstat(false))), true, false},
        {"collection only later", "application/xml;charset=utf-8",
         Multistatus(Response(Propstat(false)) + Response(Propstat(true))), false, true},
        {"marker in a second propstat", "text/xml", Multistatus(Response(Propstat(false) + Propstat(true))), false,
         true},
        {"no response at all", "text/xml", Multistatus(""), false, true},
        {"not XML by its type", "text/html", Multistatus(Response(Propstat(true))), false, false},
        {"not well-formed", "text/xml", "<D:multistatus xmlns:D=\"DAV:\"><D:response>", false, false},
        {"empty body", "text/xml", "", false, false},
        {"unprefixed names", "text/xml",
         "<multistatus xmlns=\"DAV:\"><response><propstat><prop><resourcetype><collection/>"
         "</resourcetype></prop></propstat></response></multistatus>",
         true, false},
    };
    for (const Case& c : cases) {
        server.SetResponse(207, {{"Content-Type", c.contentType}}, c.body);
        EXPECT_EQ(dav.IsCollection(server.Url(), "", ""), c.collection) << c.name;
        EXPECT_EQ(dav.IsResource(server.Url(), "", ""), c.resource) << c.name;
    }
}

TEST_F(DavCannedTest, EntitiesAndExternalSubsetsAreNotLoaded)
{
    // An entity that would read a local file must stay unexpanded: the
    // collection element it would produce never appears.
    TempDir dir;
    // Holds just the element that marks a collection, so reading this file would turn the answer
    // below into a yes.
    const auto secret = dir.WriteText("secret.xml", "<D:collection xmlns:D=\"DAV:\"/>");
    const std::string body = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM \"file://" + secret.string() +
                             "\">]><D:multistatus xmlns:D=\"DAV:\"><D:response><D:propstat><D:prop>"
                             "<D:resourcetype>&e;</D:resourcetype></D:prop></D:propstat></D:response>"
                             "</D:multistatus>";
    server.SetResponse(207, {{"Content-Type", "text/xml"}}, body);
    EXPECT_FALSE(dav.IsCollection(server.Url(), "", ""));
}

TEST_F(DavCannedTest, PutBinaryKeepsTheNameAndItsCase)
{
    TempDir local;
    // The capitals must survive in the path, while the type is still found from the extension in
    // lower case.
    const auto photo = local.WriteText("Photo.JPG", "jpeg bytes");
    server.SetResponse(201, {});
    ASSERT_TRUE(dav.PutBinary(server.Url() + "show/image/", photo.string(), "", "", ""));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/show/image/Photo.JPG");
    EXPECT_EQ(requests[0].Header("Content-Type"), "image/jpeg");
    EXPECT_EQ(requests[0].body, "jpeg bytes");
    ASSERT_TRUE(dav.MakeCollection(server.Url() + "dir/", "show", "", ""));
    EXPECT_EQ(server.Requests().back().method, "MKCOL");
    // The path of a new collection ends in a slash, which MakeCollection adds.
    EXPECT_EQ(server.Requests().back().path, "/dir/show/");
}

// "DAV: 1" and then count headers of 100 bytes each.
CannedHttpServer::Headers ManyHeaders(std::size_t count)
{
    CannedHttpServer::Headers headers = {{"DAV", "1"}};
    // Counting from 100000 keeps the number at six digits, so the headers are equally long: 15
    // characters of name and 82 of value, and 3 for the colon and the line end.
    for (std::size_t i = 0; i < count; ++i)
        headers.emplace_back("X-Filler-" + std::to_string(100000 + i), std::string(82, 'x'));
    return headers;
}

// Answers that never come whole: each request fails, and says why.
TEST_F(DavCannedTest, AnswersThatDoNotComeWholeFailWithTheirCause)
{
    using Answer = CannedHttpServer::Answer;
    using Delivery = CannedHttpServer::Delivery;
    // Each case sends this header, so a check that looked only at it would pass; the failure has
    // to come from the delivery.
    const CannedHttpServer::Headers dav1 = {{"DAV", "1"}};
    struct Case {
        const char* name;
        Answer answer;
        RequestFailure failure;
    };
    // The sizes are taken from the client's own caps. The body is one byte too long, and the
    // filler headers reach their cap by themselves before the DAV header and the status line are
    // counted. The dripping body would need ten seconds for its 200 bytes.
    const Case cases[] = {
        // 20 bytes a second: each byte alone would keep the transfer alive.
        {"drips", {200, dav1, std::string(200, 'x'), Delivery::Drip, 50}, RequestFailure::TimedOut},
        {"never answers", {200, dav1, "", Delivery::Never}, RequestFailure::TimedOut},
        {"headers over their cap", {200, ManyHeaders(kMaxResponseHeaders / 100), ""}, RequestFailure::HeadersTooLarge},
        {"body over its cap", {200, dav1, std::string(kMaxResponseBody + 1, 'x')}, RequestFailure::BodyTooLarge},
    };
    // Set low so that the cases that time out end soon; the limits stay with the client for all
    // requests that follow.
    dav.SetLimits({2, 2, 100});
    for (const Case& c : cases) {
        server.SetAnswers({{"OPTIONS", c.answer}});
        EXPECT_FALSE(dav.CheckOptions(server.Url(), "", "", 1)) << c.name;
        EXPECT_EQ(dav.GetFailure(), c.failure) << c.name;
    }
    server.SetResponse(200, dav1);
    EXPECT_TRUE(dav.CheckOptions(server.Url(), "", "", 1));
    // The same client works again after four failures, and a good request clears the cause of the
    // last one.
    EXPECT_EQ(dav.GetFailure(), RequestFailure::None);
}

// What a PROPFIND learns, the answers that tell nothing set apart from a
// refusal.
TEST_F(DavCannedTest, PropfindVerdicts)
{
    using Resource = CDAV::Resource;
    // One answer and what both questions must make of it, the one about the URL itself and the one
    // about its contents.
    struct Case {
        const char* name;
        CannedHttpServer::Answer answer;
        Resource resource;
        CDAV::Listing listing;
    };
    // Ends with its elements still open, so it looks like a proper answer at first and fails in
    // the parser.
    const std::string broken = "<D:multistatus xmlns:D=\"DAV:\"><D:response>";
    // A 404 says that the URL is missing, and 403 and 405 that the server will not tell. A body
    // that is no multistatus, or no answer at all, says nothing about the URL and counts as
    // failed.
    const Case cases[] = {
        {"collection",
         {207, {{"Content-Type", "text/xml"}}, Multistatus(Response(Propstat(true)))},
         Resource::Collection,
         CDAV::Listing::Refused /* names /x, not the URL */},
        {"missing", {404, {}, ""}, Resource::Missing, CDAV::Listing::Missing},
        {"not allowed", {405, {}, ""}, Resource::Refused, CDAV::Listing::Refused},
        {"forbidden", {403, {}, ""}, Resource::Refused, CDAV::Listing::Refused},
        {"not well-formed", {207, {{"Content-Type", "text/xml"}}, broken}, Resource::Failed, CDAV::Listing::Failed},
        {"a web page",
         {200, {{"Content-Type", "text/html"}}, "<html></html>"},
         Resource::Failed,
         CDAV::Listing::Failed},
        {"no answer", {207, {}, "", CannedHttpServer::Delivery::Never}, Resource::Failed, CDAV::Listing::Failed},
    };
    dav.SetLimits({2, 1, 100});
    for (const Case& c : cases) {
        server.SetAnswers({{"PROPFIND", c.answer}});
        EXPECT_EQ(dav.QueryResource(server.Url(), "", ""), c.resource) << c.name;
        bool isCollection = false;
        std::set<std::string> names;
        EXPECT_EQ(dav.ListCollection(server.Url(), "", "", isCollection, names), c.listing) << c.name;
    }
}

TEST(DavSilentServer, GivesUpInsteadOfHanging)
{
    SilentServer server;
    CDAV dav;
    dav.SetLimits({2, 1});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(dav.CheckOptions("http://" + server.Host() + "/", "", "", 2));
    EXPECT_FALSE(dav.IsCollection("http://" + server.Host() + "/", "", ""));
    // Covers both requests. The bound is wide, so a slow machine passes and only a real hang
    // fails; the steady clock is not moved by a change of the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(DavUpload, AFileLargerThanMemoryAllowsIsNotSent)
{
#ifdef SW_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#else
    TempDir local;
    const auto big = local.WriteText("big.jpg", "");
    // 1 GiB, four times the 256 MiB the child may use.
    std::filesystem::resize_file(big, 1u << 30); // sparse: takes no disk
    // In a child whose address space leaves no room for a copy of the file.
    const auto putInLittleMemory = [&big] {
        // Runs in the child process that EXPECT_EXIT starts, so the limit does not touch the tests
        // that follow.
        LimitAddressSpace(256u << 20);
        CDAV dav;
        // Exit code 0 means that PutBinary returned false in the ordinary way. An allocation that
        // fails and is not caught would end the child by a signal, and the test would fail.
        std::exit(dav.PutBinary("http://127.0.0.1:9/", big.string(), "", "", "") ? 1 : 0);
    };
    EXPECT_EXIT(putInLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(DavRequest, UrlsKeepWhatMayStandInThem)
{
    // The percent sign stays, so a URL that is escaped already is not escaped twice. Bytes beyond
    // ASCII are escaped one by one: the two bytes of an accented letter become %C3%A9. The zero
    // byte is added as a string of its own, because a literal would end there.
    const std::pair<std::string, std::string> cases[] = {
        {"http://h/a b.jpg", "http://h/a%20b.jpg"},
        {"http://h/a%20b.jpg?q=1&r=2#top", "http://h/a%20b.jpg?q=1&r=2#top"},
        {"http://[::1]:80/~u/it's(1)*+,;=!$@[x]_-.jpg", "http://[::1]:80/~u/it's(1)*+,;=!$@[x]_-.jpg"},
        {"http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"http://h/\xC3\xA9\t\x7F" + std::string(1, '\0'), "http://h/%C3%A9%09%7F%00"},
    };
    for (const auto& [url, escaped] : cases)
        EXPECT_EQ(CXMLHTTPRequest::EscapeUrl(url), escaped) << url;
    // Every byte on its own: printable ASCII stays but for the quote and <>\^`{|}.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // Both ends are left out, so the blank (0x20) and the delete character (0x7F) are escaped.
        const bool stays = byte > 0x20 && byte < 0x7F && std::string("\"<>\\^`{|}").find(c) == std::string::npos;
        // Room for the percent sign, two digits and the closing zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", byte);
        EXPECT_EQ(CXMLHTTPRequest::EscapeUrl(std::string(1, c)), stays ? std::string(1, c) : std::string(hex)) << byte;
    }
}

TEST(DavRequest, NothingWorksBeforeCreate)
{
    // The calls have an order: Create, then Open, then the headers and Send. Before Create each of
    // them returns false and the getters give 0 or an empty string.
    CXMLHTTPRequest request;
    EXPECT_FALSE(request.Open("GET", "http://127.0.0.1/", false, "", ""));
    EXPECT_FALSE(request.SetRequestHeader("A", "b"));
    EXPECT_FALSE(request.Send(std::monostate{}));
    EXPECT_EQ(request.GetStatus(), 0);
    EXPECT_EQ(request.GetResponseHeader("DAV"), "");
    ASSERT_TRUE(request.Create());
    // With true as the third argument Open refuses; the same call with false succeeds on the next
    // line.
    EXPECT_FALSE(request.Open("GET", "http://127.0.0.1/", true, "", ""));
    ASSERT_TRUE(request.Open("GET", "http://127.0.0.1/", false, "", ""));
    // A line break in a header would add a header of its own.
    EXPECT_FALSE(request.SetRequestHeader("X-Name", "a\r\nInjected: yes"));
    // A colon ends the name of a header, so one within the name would move the rest into the
    // value.
    EXPECT_FALSE(request.SetRequestHeader("Bad:Name", "a"));
}

} // namespace

// The counts of the test server wait for its log however late the lines come.
TEST(DavTestServerLog, CountsEveryAnswerOfALaggingLog)
{
    DavTestServer::Options serverOptions;
    serverOptions.user = "alice";
    serverOptions.password = "secret";
    // Makes the log come 100 ms late, so a count taken without waiting would miss the last lines.
    serverOptions.logLagMs = 100;
    DavTestServer server(serverOptions);
    TempDir local;
    const auto photo = local.WriteText("a.jpg", "x");
    CDAV dav;
    ASSERT_TRUE(dav.PutBinary(server.Url(), photo.string(), "alice", "secret", ""));
    // The same client again: it sends its credentials at once this time, which is why there is
    // just one 401 for two uploads.
    ASSERT_TRUE(dav.PutBinary(server.Url(), photo.string(), "alice", "secret", ""));
    // The log has three PUT lines, but the one answered 401 is not counted here.
    EXPECT_EQ(server.CountRequests("PUT"), 2);
    EXPECT_EQ(server.CountStatus(401), 1);
    // 201 is the answer for a new file and 204 for one that was overwritten.
    EXPECT_EQ(server.Log(), (std::vector<std::string>{"PUT /a.jpg 401", "PUT /a.jpg 201", "PUT /a.jpg 204"}));
}
