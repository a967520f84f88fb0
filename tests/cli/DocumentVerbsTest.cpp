/*
 * Drives the create and dump commands through RunTool and compares the JSON that passes between
 * them. The create command turns a description, from a file or from standard input, into a .rps
 * file; dump reads such a file and prints JSON that create accepts again. The fixture gives each
 * test a pinned clock and a folder of its own, so time stamps can be compared exactly. Documents
 * that create would not produce are put together by hand in WriteDocument. A bad description or an
 * unreadable document exits with 1, wrong usage with 2.
 */
#include "base/Clock.h"
#include "base/UserName.h"
#include "cli/CliRun.h"
#include "model/Archive.h"
#include "model/CompoundFileWriter.h"
#include "model/PropSet.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "support/PinnedClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

using nlohmann::json;

namespace {

// Warnings go to standard error, which is kept apart, so the output stays plain JSON even for a
// document that causes one.
json Dump(const std::filesystem::path& file)
{
    const CliRun run = RunTool({"dump", file.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    return json::parse(run.out);
}

// A .rps with the given identifier and, when given, a summary stream.
std::filesystem::path WriteDocument(const TempDir& dir, const std::string& name, const std::string& identifier,
                                    const std::vector<std::uint8_t>* summary)
{
    // The archive carries no field names, so these calls have to follow the order in which the
    // document reads its contents. The number is the one dump shows as writerVersion, the
    // identifier is shown as application, and the rest is zero or empty.
    CArchive ar;
    ar.WriteU32(67963);
    ar.WriteString(identifier);
    for (int i = 0; i < 4; ++i)
        ar.WriteI32(0);
    ar.WriteString("");
    ar.WriteU16(0);
    for (int i = 0; i < 3; ++i)
        ar.WriteString("");
    CompoundFileWriter writer;
    writer.AddStream(CSlidewrightDoc::kContentsStream, ar.GetStoredData());
    // A null summary leaves the stream out altogether, which is a different case from a stream
    // that holds few properties.
    if (summary)
        writer.AddStream(CSummaryInfo::kSummaryStream, *summary);
    return dir.Write(name, writer.Build());
}

class DocumentVerbs : public ::testing::Test {
protected:
    // Every save in a test happens at this one second, given in Unix time.
    PinnedClock clock{1700000000};
    TempDir dir;
};

// Some records leave out text, value or stamp and so show the defaults. The last has kind 99 and a
// negative duration, and create must take it as it stands.
const char* kDescription = R"({
  "player": {"width": 640, "height": 480, "background": "#FF8000", "bitrate": 20000, "url": "http://show"},
  "publishedScript": "/out/show.rp",
  "reserved": ["first", "second"],
  "summary": {"title": "Show", "subject": "Sub", "author": "Ann", "keywords": "k", "comments": "two\nlines",
              "revision": "41", "lastPrinted": 133000000000000000},
  "records": [{"kind": 1, "duration": 10000, "text": "/pics/a.jpg", "value": 77, "stamp": 1000000000},
              {"kind": 2, "duration": 10000, "text": "/pics/b.gif"},
              {"kind": 1, "duration": 10000, "text": "/pics/a.jpg"},
              {"kind": 10, "duration": 5000, "value": 255},
              {"kind": 99, "duration": -1}]
})";

} // namespace

TEST_F(DocumentVerbs, CreateStoresTheDescriptionAndDumpShowsIt)
{
    const auto path = dir.File("show.rps");
    const CliRun created = RunTool({"create", path.string(), dir.WriteText("d.json", kDescription).string()});
    ASSERT_EQ(created.code, 0) << created.err;

    const json doc = Dump(path);
    EXPECT_EQ(doc["writerVersion"], 67963);
    // The background comes back as a number with red in the lowest byte: #FF8000 is 255 + 128 *
    // 256 + 0 * 65536 = 33023.
    EXPECT_EQ(doc["application"], "Slidewright");
    EXPECT_EQ(doc["player"], json::parse(R"({"width": 640, "height": 480, "background": 33023, "bitrate": 20000,
                                              "url": "http://show"})"));
    EXPECT_EQ(doc["publishedScript"], "/out/show.rp");
    EXPECT_EQ(doc["reserved"], json::parse(R"(["first", "second"])"));
    const json& summary = doc["summary"];
    EXPECT_EQ(summary["title"], "Show");
    EXPECT_EQ(summary["comments"], "two\nlines");
    EXPECT_EQ(summary["author"], "Ann");
    // This description names no one who saved last; the name comes from its author.
    EXPECT_EQ(summary["lastSavedBy"], "Ann");
    // Saving counts the revision up by one, so the 41 of the description is stored as 42.
    EXPECT_EQ(summary["revision"], "42");
    EXPECT_EQ(summary["application"], "Slidewright");
    EXPECT_EQ(summary["editingTime"], 0);
    // With the clock standing still, the time of creation and the time of the save are the same
    // file time.
    EXPECT_EQ(summary["created"], Clock::ToFileTime(1700000000));
    EXPECT_EQ(summary["lastSaved"], summary["created"]);
    EXPECT_EQ(summary["lastPrinted"], 133000000000000000LL);
    EXPECT_EQ(summary["pictureCount"], 2);
    // Records exactly as given, the omitted fields with their defaults.
    const json& records = doc["records"];
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0], json::parse(R"({"kind": 1, "duration": 10000, "text": "/pics/a.jpg", "value": 77,
                                          "stamp": 1000000000})"));
    EXPECT_EQ(records[3]["value"], 255);
    EXPECT_EQ(records[3]["text"], "");
    EXPECT_EQ(records[3]["stamp"], DefaultStamp());
    EXPECT_EQ(records[4]["kind"], 99);

    // What dump prints goes back into create unchanged but for the new revision.
    const auto copy = dir.File("copy.rps");
    // The inner run comes first, and its output becomes the standard input that "-" tells create
    // to read.
    ASSERT_EQ(RunTool({"create", copy.string(), "-"}, RunTool({"dump", path.string()}).out).code, 0);
    json again = Dump(copy);
    EXPECT_EQ(again["summary"]["revision"], "43");
    // The second save made 43 out of 42. Setting it back lets the whole documents be compared, so
    // a field lost on the way would show; the save time agrees because the clock is pinned.
    again["summary"]["revision"] = "42";
    EXPECT_EQ(again, doc);
}

TEST_F(DocumentVerbs, CreateWithoutDescriptionIsANewDocumentSaved)
{
    const auto path = dir.File("new.rps");
    // Both forms write to the same path, so the second one meets an existing file. Its revision
    // must be 1 again, not 2, since create starts afresh and does not carry on from what is there.
    for (const auto& args :
         {std::vector<std::string>{"create", path.string()}, std::vector<std::string>{"create", path.string(), "-"}}) {
        const CliRun run = RunTool(args, "{}");
        ASSERT_EQ(run.code, 0) << run.err;
        const json doc = Dump(path);
        EXPECT_TRUE(doc["records"].empty());
        // This is the lowest signed 32-bit number. No colour written as #RRGGBB can give it, as
        // those end at 16777215.
        EXPECT_EQ(doc["player"]["background"], -2147483648LL);
        EXPECT_EQ(doc["reserved"], json::parse(R"(["", ""])"));
        EXPECT_EQ(doc["summary"]["revision"], "1");
        // Without an author in the description, the name of the current account is used.
        EXPECT_EQ(doc["summary"]["author"], GetCurrentUserName());
        EXPECT_EQ(doc["summary"]["lastPrinted"], 0);
        EXPECT_EQ(doc["summary"]["pictureCount"], 0);
    }
}

// Two cases lie just past a limit: 4294967296 is 2 to the power of 32, one more than 32 bits can
// hold, and a path of 65537 bytes is one more than 64 KB.
TEST_F(DocumentVerbs, WrongDescriptionsFailWithoutWritingAFile)
{
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "no valid JSON"},
        {"[]", "must be an object"},
        {R"({"colour": 1})", "unknown field \"colour\""},
        {R"({"records": [{"kind": "1", "duration": 1}]})", "records[0].kind must be an integer"},
        {R"({"records": [{"duration": 1}]})", "records[0] needs a kind and a duration"},
        {R"({"records": [{"kind": 1, "duration": 1, "value": 4294967296}]})", "records[0].value is out of range"},
        {R"({"records": [{"kind": 1, "duration": 1, "stamp": 5000000000}]})", "records[0].stamp is out of range"},
        {R"({"player": {"background": "orange"}})", "player.background"},
        {R"({"reserved": ["one"]})", "reserved must be an array of two texts"},
        {R"({"summary": {"title": 5}})", "summary.title must be a text"},
        // What the document reader would refuse.
        {R"({"records": [{"kind": 1, "duration": 1, "text": ")" + std::string(65537, 'p') + R"("}]})",
         "records[0] holds a picture path of 65537 bytes, more than the 64 KB a record's text may hold"},
    };
    // clang-format on
    const auto path = dir.File("bad.rps");
    // The cases share one path, so a file left by any of them would show up at once. They exit
    // with 1, not 2, because the command line itself is right.
    for (const auto& [description, message] : cases) {
        const CliRun run = RunTool({"create", path.string(), "-"}, description);
        EXPECT_EQ(run.code, 1) << description;
        // The description is cut to 80 characters, or the long path would flood the report.
        EXPECT_NE(run.err.find(message), std::string::npos) << description.substr(0, 80) << " -> " << run.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << description;
    }
    // A description file that cannot be read counts as a failure too, not as wrong usage.
    EXPECT_EQ(RunTool({"create", path.string(), dir.File("none.json").string()}).code, 1);
}

TEST_F(DocumentVerbs, WrongUsageExitsTwo)
{
    EXPECT_EQ(RunTool({"create"}).code, 2);
    EXPECT_EQ(RunTool({"create", "a", "b", "c"}).code, 2);
    EXPECT_EQ(RunTool({"dump"}).code, 2);
    const CliRun two = RunTool({"dump", "a", "b"});
    EXPECT_EQ(two.code, 2);
    EXPECT_NE(two.err.find("usage: slidewright-cli dump DOC.rps"), std::string::npos);
}

TEST_F(DocumentVerbs, DumpOfForeignAndIncompleteFiles)
{
    // A foreign identifier: the warning on standard error, then everything.
    const CliRun foreign = RunTool({"dump", WriteDocument(dir, "f.rps", "Otherwright", nullptr).string()});
    // Another identifier is no error: the exit code stays 0 and the warning is the sole sign of
    // it.
    EXPECT_EQ(foreign.code, 0);
    EXPECT_NE(foreign.err.find("storage identifiers don't \nconform"), std::string::npos);
    const json foreignDoc = json::parse(foreign.out);
    EXPECT_EQ(foreignDoc["application"], "Otherwright");
    // No property-set streams: the fresh values.
    EXPECT_EQ(foreignDoc["summary"]["revision"], "0");
    EXPECT_EQ(foreignDoc["summary"]["application"], "");
    EXPECT_EQ(foreignDoc["summary"]["pictureCount"], 0);

    // A summary set that holds only a title: nothing else is shown.
    CPropSection section(CSummaryInfo::kSummaryFormatId);
    // The title goes in before the section is added to the set, and the set is complete before it
    // is serialized.
    section.SetString(SummaryProperty::Title, "Only");
    CPropSet set(CSummaryInfo::kSummaryFormatId);
    set.AddSection(section);
    const auto stream = set.Serialize();
    const json partial = Dump(WriteDocument(dir, "p.rps", "Slidewright", &stream));
    // Properties that the set lacks are left out, not shown as empty texts. The pictureCount
    // appears although the set does not hold it.
    EXPECT_EQ(partial["summary"], json::parse(R"({"title": "Only", "pictureCount": 0})"));

    const CliRun invalid = RunTool({"dump", dir.WriteText("x.rps", "not a document").string()});
    EXPECT_EQ(invalid.code, 1);
    EXPECT_NE(invalid.err.find("not a valid document"), std::string::npos);
    // Standard output stays empty on failure, so a program reading it gets no half document.
    EXPECT_TRUE(invalid.out.empty());
}
