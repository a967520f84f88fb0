/*
 * Exercises CSlidewrightDoc from a new document through saving and opening, with real files in a
 * temporary directory. Data runs from the document's rows into an archive, then into a stream of a
 * compound file, and back; some tests go through the document, others write the archive by hand to
 * get files of other writers, damaged ones or ones past the limits. The fixture supplies a fixed
 * clock, a prompt that notes its texts, and the directory. Two rules run through the checks: a
 * file opens to what was saved, and a failed open or save leaves the document or the earlier file
 * as it was.
 */
#include "model/SlidewrightDoc.h"
#include "base/Clock.h"
#include "base/UserName.h"
#include "model/Archive.h"
#include "model/CompoundFileReader.h"
#include "model/CompoundFileWriter.h"
#include "model/RecordArray.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/SummaryInfo.h"
#include "support/Command.h"
#include "support/FileSizeLimit.h"
#include "support/PinnedClock.h"
#include "support/RecordingPrompt.h"
#include "support/Succeeded.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stamp is left as the record type sets it; a test that needs another one sets it on the
// result.
CRealPixRecord Record(int kind, int duration, std::string text, int value = 0)
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = std::move(text);
    record.value = value;
    return record;
}

// Takes the archive out of the compound file around it, so tests can compare the bytes the
// document wrote apart from the container's layout and the property sets.
Bytes Contents(const std::filesystem::path& file)
{
    return CompoundFileReader::FromFile(file, CSlidewrightDoc::kMaxFileSize)
        .ReadStream(CSlidewrightDoc::kContentsStream);
}

// A .rps file around the given archive bytes, without property sets.
std::filesystem::path WriteDocument(const TempDir& dir, const std::string& name, const Bytes& contents)
{
    CompoundFileWriter writer;
    writer.AddStream(CSlidewrightDoc::kContentsStream, contents);
    return dir.Write(name, writer.Build());
}

// The archive of an older writer: only the fields its version has.
Bytes OldArchive(std::uint32_t version)
{
    // Nothing in the archive marks a field that is left out. The version written first is what
    // tells the reader which ones to expect, so the order here has to match the reader's.
    CArchive ar;
    ar.WriteU32(version);
    ar.WriteString("Slidewright");
    for (std::int32_t v : {480, 640, 0x00FF0000, 20000})
        ar.WriteI32(v);
    // The comparison is strict: 67134 itself has no URL yet, 67135 would have one. The two gates
    // below work alike.
    if (version > 67134)
        ar.WriteString("http://show");
    ar.WriteU16(1);
    // The count goes first, then the record, which as the first of its class brings the class
    // header along.
    Record(RecordKind::CrossFade, 8000, "").StoreWithClassHeader(ar);
    if (version > 67122)
        ar.WriteString("/out/show.rp");
    if (version > 67402) {
        ar.WriteString("r1");
        ar.WriteString("r2");
    }
    return ar.GetStoredData();
}

// GoogleTest makes a new fixture for each test, so the clock setting, the prompt's texts and the
// files of one test do not reach another.
class SlidewrightDocTest : public ::testing::Test {
protected:
    // The moment from which creation time and editing minutes are counted; a test can set it
    // forward.
    PinnedClock clock{1700000000};

    RecordingPrompt prompt;
    TempDir dir;
};

} // namespace

TEST_F(SlidewrightDocTest, NewDocumentStartsFresh)
{
    CSlidewrightDoc doc(prompt);
    // Fills the document first, so the checks show what OnNewDocument resets and what it leaves
    // alone.
    doc.SetRecords({Record(RecordKind::FadeIn, 1, "")});
    doc.SetPlayer({5, 0, kNoColor, 0, ""});
    doc.SetReserved("kept", "too");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetRecords().empty());
    EXPECT_EQ(doc.GetRows().GetRowCount(), 1);
    EXPECT_EQ(doc.GetPlayer(), PlayerSettings{});
    // The comparison above would hold whatever the defaults were; this one pins the default
    // background itself.
    EXPECT_EQ(doc.GetPlayer().background, kNoColor);
    // The reserved texts outlive a new document, unlike the records and the player settings.
    EXPECT_EQ(doc.GetReserved1(), "kept");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    const CSummaryInfo& summary = *doc.GetSummaryInfo();
    // Compared with the call itself, since the name depends on who runs the test.
    EXPECT_EQ(summary.GetAuthor(), GetCurrentUserName());
    EXPECT_EQ(summary.GetAppName(), "Slidewright");
    EXPECT_EQ(summary.GetRevision(), "0");
    EXPECT_EQ(summary.GetSummarySection().GetFileTime(SummaryProperty::Created), Clock::ToFileTime(1700000000));
    EXPECT_FALSE(doc.IsModified());
}

// Pins the stored format byte by byte, which a round trip cannot do: a change made to writer and
// reader alike would pass there and still break files that exist already.
TEST_F(SlidewrightDocTest, EmptyDocumentArchiveBytes)
{
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    const auto path = dir.File("empty.rps");
    ASSERT_TRUE(Succeeded(doc.OnSaveDocument(path.string())));
    // The version 67963 is 0x1097B, stored lowest byte first, and 11 is the length of the
    // identifier. Of the four numbers after it the third is kNoColor, 0x80000000, the default
    // background.
    const Bytes expected = {0x7B, 0x09, 0x01, 0x00, 11, 'S', 'l', 'i', 'd', 'e', 'w', 'r',  'i', 'g', 'h', 't',
                            0,    0,    0,    0,    0,  0,   0,   0,   0,   0,   0,   0x80, 0,   0,   0,   0,
                            0,        // URL
                            0,    0,  // no records, no class header
                            0,        // published script
                            0,    0}; // reserved texts
    EXPECT_EQ(Contents(path), expected);
    EXPECT_EQ(doc.GetTitle(), "empty.rps");

    CSlidewrightDoc loaded(prompt);
    ASSERT_TRUE(Succeeded(loaded.OnOpenDocument(path.string())));
    EXPECT_TRUE(loaded.GetRecords().empty());
    EXPECT_EQ(loaded.GetRows().GetRowCount(), 1);
    // The identifier is the expected one, so opening asks nothing.
    EXPECT_TRUE(prompt.texts.empty());
}

TEST_F(SlidewrightDocTest, SaveAndOpenRoundTrip)
{
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    // The values are ones a row shows without loss: durations on whole tenths, a colour within 24
    // bits, a picture with the default stamp.
    doc.SetRecords({Record(RecordKind::JpegPicture, 10000, "/p/a.jpg"), Record(10, 5000, "", 255),
                    Record(RecordKind::WipeLeft, 3000, "http://link")});
    doc.SetPlayer({480, 640, 0x00112233, 20000, "http://show"});
    doc.SetPublishedScript("/out/show.rp");
    doc.SetReserved("one", "two");
    // The title belongs to the summary, not to the archive stream, so the round trip covers both
    // parts of the file.
    doc.GetSummaryInfo()->SetTitle("Show");
    const auto path = dir.File("show.rps");
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));

    CSlidewrightDoc loaded(prompt);
    ASSERT_TRUE(loaded.OnOpenDocument(path.string()));
    EXPECT_EQ(loaded.GetRecords(), doc.GetRecords());
    EXPECT_EQ(loaded.GetPlayer(), doc.GetPlayer());
    EXPECT_EQ(loaded.GetPublishedScript(), "/out/show.rp");
    EXPECT_EQ(loaded.GetReserved2(), "two");
    EXPECT_EQ(loaded.GetFileWriterVersion(), 67963u);
    EXPECT_EQ(loaded.GetSummaryInfo()->GetTitle(), "Show");
    // The save raised the revision from 0 before writing it.
    EXPECT_EQ(loaded.GetSummaryInfo()->GetRevision(), "1");
    EXPECT_EQ(loaded.GetPathName(), path.string());
    EXPECT_EQ(loaded.GetTitle(), "show.rps");
    EXPECT_FALSE(loaded.IsModified());
    // The show hint filled the rows: three records and the end mark, row 0 current.
    EXPECT_EQ(loaded.GetRows().GetRowCount(), 4);
    EXPECT_EQ(loaded.GetRows().GetCurrentRow(), 0);
    EXPECT_EQ(loaded.GetRows().GetRowLink(2), "http://link");
}

// The cases sit on both sides of the gates: 67122 has no script and 67130 has one, 67134 lacks the
// URL and 67200 has it, 67402 lacks the reserved texts and 67403 has them.
TEST_F(SlidewrightDocTest, OlderWritersLackTheGatedFields)
{
    struct Case {
        std::uint32_t version;
        bool url, script, reserved;
    };
    // clang-format off
    const Case cases[] = {
        {67122, false, false, false},
        {67130, false, true,  false},
        {67134, false, true,  false},
        {67200, true,  true,  false},
        {67402, true,  true,  false},
        {67403, true,  true,  true},
        {0xFFFFFFFF, true, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const auto path = WriteDocument(dir, "old.rps", OldArchive(c.version));
        CSlidewrightDoc doc(prompt);
        // Marks the fields beforehand: a field the file lacks keeps the document's earlier text
        // and is not emptied.
        PlayerSettings before;
        before.url = "before";
        doc.SetPlayer(before);
        doc.SetPublishedScript("before");
        doc.SetReserved("before", "before");
        // A version above the writer's own, such as 0xFFFFFFFF, opens with the newest layout. The
        // version has to be compared unsigned, since as a signed number it would be -1 and seem to
        // lack the gated fields.
        ASSERT_TRUE(Succeeded(doc.OnOpenDocument(path.string())));
        EXPECT_EQ(doc.GetPlayer().width, 640);
        EXPECT_EQ(doc.GetPlayer().url, c.url ? "http://show" : "before");
        EXPECT_EQ(doc.GetPublishedScript(), c.script ? "/out/show.rp" : "before");
        EXPECT_EQ(doc.GetReserved1(), c.reserved ? "r1" : "before");
        // The records come after the URL, so a wrong gate there would have the count read from the
        // wrong place.
        ASSERT_EQ(doc.GetRecords().size(), 1u);
        EXPECT_EQ(doc.GetRecords()[0].kind, RecordKind::CrossFade);
        // No property sets in the file: the fresh values.
        EXPECT_EQ(doc.GetSummaryInfo()->GetRevision(), "0");
    }
}

TEST_F(SlidewrightDocTest, SaveComputesTheSummary)
{
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    // Pictures are counted by distinct path: a.jpg appears twice and counts once, b.gif is the
    // second, and A.jpg the third.
    doc.SetRecords({Record(RecordKind::JpegPicture, 1000, "/p/a.jpg"), Record(RecordKind::GifPicture, 1000, "/p/b.gif"),
                    Record(RecordKind::JpegPicture, 1000, "/p/a.jpg"),
                    Record(RecordKind::JpegPicture, 1000, "/p/A.jpg"), Record(RecordKind::FadeIn, 1000, "/p/c.jpg")});
    EXPECT_EQ(doc.GetPictureCount(), 3); // case-sensitive; the fade's link is no picture
    doc.GetRows().SetCurrentRow(3);
    // Row 3, A.jpg, goes first; the fade moves up to row 3 and goes next. That leaves a.jpg and
    // b.gif.
    doc.GetRows().DeleteRecord();
    doc.GetRows().DeleteRecord();
    EXPECT_EQ(doc.GetPictureCount(), 2);
    doc.GetSummaryInfo()->SetAuthor("Ann");
    doc.GetSummaryInfo()->SetRevision("41");
    // Puts the save 95 minutes after the document was made, which gives the editing time checked
    // below.
    clock.Set(1700000000 + 95 * 60);
    const auto path = dir.File("s.rps");
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    const CSummaryInfo& summary = *doc.GetSummaryInfo();
    EXPECT_EQ(summary.GetRevision(), "42");
    // The save enters the author set above as the one who saved last.
    EXPECT_EQ(summary.GetLastSavedBy(), "Ann");
    EXPECT_EQ(summary.GetPictureCountText(), "2");
    EXPECT_EQ(summary.GetEditingMinutesText(), "95 min");
    EXPECT_EQ(summary.GetSummarySection().GetFileTime(SummaryProperty::LastSaved),
              Clock::ToFileTime(1700000000 + 95 * 60));
    // Saving again without a change still counts a revision.
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(summary.GetRevision(), "43");

    // An empty revision counts from 0, so the next save makes it 1.
    doc.GetSummaryInfo()->SetRevision("");
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    CSlidewrightDoc loaded(prompt);
    ASSERT_TRUE(loaded.OnOpenDocument(path.string()));
    EXPECT_EQ(loaded.GetSummaryInfo()->GetRevision(), "1");
    // Three saves at the same clock time still give 95: the minutes are not added again with each
    // save.
    EXPECT_EQ(loaded.GetSummaryInfo()->GetEditingMinutesText(), "95 min");
}

TEST_F(SlidewrightDocTest, AnEditThroughTheRowsAloneIsSaved)
{
    const auto path = dir.File("c.rps");
    {
        // This document ends with the block, so what follows knows the records only from the file.
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        doc.SetRecords({Record(RecordKind::Animate, 1000, "")});
        ASSERT_TRUE(doc.OnSaveDocument(path.string()));
        EXPECT_FALSE(doc.IsModified());
    }
    CSlidewrightDoc doc(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    // Filling the rows from the file must not count as an edit, although ShowRecords by itself
    // announces a modification.
    EXPECT_FALSE(doc.IsModified());
    // Nobody tells the document: it follows its rows.
    doc.GetRows().InsertRecordRow(RecordKind::FadeOut, 2000, "", kNoColor, "", DefaultStamp(), -1);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));

    CSlidewrightDoc reopened(prompt);
    ASSERT_TRUE(reopened.OnOpenDocument(path.string()));
    ASSERT_EQ(reopened.GetRecords().size(), 2u);
    // Opening made row 0 current and position -1 inserts there, so the new record stands before
    // the old one.
    EXPECT_EQ(reopened.GetRecords()[0].kind, RecordKind::FadeOut);
    EXPECT_EQ(reopened.GetRecords()[1].kind, RecordKind::Animate);

    // A change of one row and a delete are followed as well.
    CRealPixRecord longer = reopened.GetRows().GetRecord(1);
    longer.duration = 4500;
    // ReplaceRecord announces a changed row and not a modified document, so the document has to
    // follow both kinds of announcement.
    reopened.GetRows().ReplaceRecord(1, longer);
    EXPECT_TRUE(reopened.IsModified());
    // There is no save in between: GetRecords goes by the rows as they are now.
    EXPECT_EQ(reopened.GetRecords()[1].duration, 4500);
    reopened.GetRows().SetCurrentRow(0);
    reopened.GetRows().DeleteRecord();
    ASSERT_EQ(reopened.GetRecords().size(), 1u);
    EXPECT_EQ(reopened.GetRecords()[0].kind, RecordKind::Animate);
}

// A record read from a file is saved as it came (a picture's stored value
// and full stamp, a duration off a tenth, a colour's text) while the rows
// stay as the load left them; once they change, a move among them too,
// every record is saved as the list shows it.
TEST_F(SlidewrightDocTest, RecordsSaveAsTheyCameUntilTheRowsChange)
{
    CRealPixRecord picture = Record(RecordKind::JpegPicture, 1234, "/p/a.jpg", 0x5555);
    picture.stamp = 1092564000;
    const std::vector<CRealPixRecord> records = {picture, Record(RecordKind::CustomColor, 2999, "text", 0x010080FF),
                                                 Record(RecordKind::FadeIn, 5001, "http://l/", 77)};
    // Writes the fields in the order and with the version the document saves, so a file's contents
    // can be compared byte for byte. The four numbers are 0 to 3, so a swapped pair would show.
    const auto archive = [](const std::vector<CRealPixRecord>& list) {
        CArchive ar;
        ar.WriteU32(67963);
        ar.WriteString("Slidewright");
        for (int i = 0; i < 4; ++i)
            ar.WriteI32(i);
        ar.WriteString("http://show");
        StoreRecordArray(ar, list);
        for (const char* text : {"/out/show.rp", "r1", "r2"})
            ar.WriteString(text);
        return ar.GetStoredData();
    };
    const auto path = WriteDocument(dir, "kept.rps", archive(records));
    CSlidewrightDoc doc(prompt);
    ASSERT_TRUE(Succeeded(doc.OnOpenDocument(path.string())));
    EXPECT_EQ(doc.GetRecords(), records);
    ASSERT_TRUE(Succeeded(doc.OnSaveDocument(path.string())));
    EXPECT_EQ(Contents(path), archive(records));

    RecordRows& rows = doc.GetRows();
    // 3 is the end mark's index, so the picture goes last and the other two move up. No field was
    // edited, yet from here on the records are taken as shown.
    rows.MoveRows(0, 1, 3);
    // Durations are cut to tenths: 1234 gives 1200, 2999 gives 2900 and 5001 gives 5000. The
    // picture's value and stamp are read from its row, since 0x5555 and the full stamp are gone
    // after the move.
    CRealPixRecord shownPicture = Record(RecordKind::JpegPicture, 1200, "/p/a.jpg", rows.GetRecord(2).value);
    shownPicture.stamp = rows.GetRecord(2).stamp;
    const std::vector<CRealPixRecord> shown = {Record(RecordKind::CustomColor, 2900, "", 0x0080FF),
                                               Record(RecordKind::FadeIn, 5000, "http://l/", 0), shownPicture};
    EXPECT_EQ(doc.GetRecords(), shown);
    ASSERT_TRUE(Succeeded(doc.OnSaveDocument(path.string())));
    EXPECT_EQ(Contents(path), archive(shown));
}

TEST_F(SlidewrightDocTest, ForeignIdentifierAsksAndCancelStopsTheLoad)
{
    // Complete and readable except for the identifier, so the question is the one thing that
    // stands between the file and the document.
    CArchive ar;
    ar.WriteU32(67963);
    ar.WriteString("Otherwright");
    for (int i = 0; i < 4; ++i)
        ar.WriteI32(7);
    ar.WriteString("");
    ar.WriteU16(1);
    Record(RecordKind::FadeIn, 5000, "").StoreWithClassHeader(ar);
    for (int i = 0; i < 3; ++i)
        ar.WriteString("");
    const auto path = WriteDocument(dir, "foreign.rps", ar.GetStoredData());

    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    doc.SetRecords({Record(RecordKind::Animate, 1000, "")});
    prompt.ok = false;
    EXPECT_FALSE(doc.OnOpenDocument(path.string()));
    // Lets a caller tell a cancelled load from a failed one, as both return a failing Result.
    EXPECT_TRUE(doc.WasLoadCancelled());
    ASSERT_EQ(prompt.texts.size(), 1u);
    EXPECT_EQ(prompt.texts[0], "Warning:\n\nPlease, note that the storage identifiers don't \nconform with the ones "
                               "expected by this application.");
    // The records and the title are still the earlier ones: a cancelled load takes over neither.
    EXPECT_EQ(doc.GetRecords()[0].kind, RecordKind::Animate);
    EXPECT_EQ(doc.GetTitle(), "Untitled");

    prompt.ok = true;
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    // The flag goes with the latest attempt, so an open that succeeds clears it.
    EXPECT_FALSE(doc.WasLoadCancelled());
    EXPECT_EQ(doc.GetFileIdentifier(), "Otherwright");
    EXPECT_EQ(doc.GetRecords()[0].kind, RecordKind::FadeIn);
    EXPECT_EQ(doc.GetPlayer().bitrate, 7);
}

TEST_F(SlidewrightDocTest, InvalidFilesFailAndKeepTheDocument)
{
    CSlidewrightDoc good(prompt);
    good.OnNewDocument();
    good.SetRecords({Record(RecordKind::JpegPicture, 10000, "/p/a.jpg"), Record(RecordKind::FadeIn, 5000, "x")});
    const auto goodPath = dir.File("good.rps");
    ASSERT_TRUE(good.OnSaveDocument(goodPath.string()));
    const Bytes file = ReadFileBytes(goodPath);

    // A good archive up to the record, whose class header names another class: 0xFFFF announces a
    // new class, followed by its schema number, the length 7 and the name.
    CArchive badClass;
    badClass.WriteU32(67963);
    badClass.WriteString("Slidewright");
    for (int i = 0; i < 4; ++i)
        badClass.WriteI32(0);
    badClass.WriteString("");
    badClass.WriteU16(1);
    badClass.WriteU16(0xFFFF);
    badClass.WriteU16(2);
    badClass.WriteU16(7);
    badClass.WriteBytes(Bytes{'C', 'O', 'b', 'j', 'e', 'c', 't'});
    const Bytes whole = OldArchive(67963);
    // 4 bytes of version, 12 of identifier and 16 for the four numbers make 32, so a cut at 30
    // falls inside the last number.
    const Bytes truncated(whole.begin(), whole.begin() + 30);
    CompoundFileWriter noContents;
    // A well-formed compound file, just without the stream the document reads.
    noContents.AddStream("Other", {1});
    const std::vector<std::pair<const char*, std::filesystem::path>> cases = {
        {"random bytes", dir.Write("random.rps", Bytes(2000, 0x5A))},
        {"no contents stream", dir.Write("nocontents.rps", noContents.Build())},
        {"other class", WriteDocument(dir, "class.rps", badClass.GetStoredData())},
        {"truncated archive", WriteDocument(dir, "truncated.rps", truncated)},
    };
    for (const auto& [what, path] : cases) {
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        doc.SetRecords({Record(RecordKind::Animate, 1000, "")});
        const Result opened = doc.OnOpenDocument(path.string());
        EXPECT_FALSE(opened) << what;
        // rfind from position 0 can match only at the very start, so this asks for a prefix and
        // leaves the details after it open.
        EXPECT_EQ(opened.GetMessage().rfind("not a valid document", 0), 0u) << what << ": " << opened.GetMessage();
        EXPECT_EQ(doc.GetRecords().size(), 1u) << what;
        EXPECT_EQ(doc.GetTitle(), "Untitled") << what;
    }
    CSlidewrightDoc missing(prompt);
    const Result none = missing.OnOpenDocument(dir.File("none.rps").string());
    EXPECT_FALSE(none);
    EXPECT_NE(none.GetMessage().find("none.rps"), std::string::npos);
    const Result folder = missing.OnOpenDocument(dir.Path().string());
    EXPECT_FALSE(folder);
    EXPECT_NE(folder.GetMessage().find("it is a folder"), std::string::npos);

    // Cut at every offset: a clear failure, or (when only slack was cut) the same document.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const auto path = dir.Write("cut.rps", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        CSlidewrightDoc doc(prompt);
        // Either outcome is accepted for a cut. What must not happen is a success with other
        // records, or a failure without a message.
        if (const Result opened = doc.OnOpenDocument(path.string())) {
            EXPECT_EQ(doc.GetRecords(), good.GetRecords()) << length;
        } else {
            EXPECT_FALSE(opened.GetMessage().empty());
        }
    }
}

TEST_F(SlidewrightDocTest, FailedSaveLeavesTheEarlierFile)
{
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    const auto path = dir.File("keep.rps");
    ASSERT_TRUE(doc.OnSaveDocument(path.string()));
    const Bytes before = ReadFileBytes(path);

    // A file size limit makes the write fail part way, as a full disk would.
    doc.SetRecords(std::vector<CRealPixRecord>(2000, Record(RecordKind::JpegPicture, 1000, std::string(200, 'p'))));
    // Declared outside the block, so that the limit has ended before the result is checked and
    // later files are written.
    Result saved = Result::Ok();
    {
        // 2000 paths of 200 bytes are 400000 bytes, far past 16384, so the write cannot finish.
        const FileSizeLimit limit(16384);
        saved = doc.OnSaveDocument(path.string());
    }

    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.GetMessage().empty());
    // Compares the bytes, not just the file's presence: a save that wrote over the file in place
    // would have damaged it before failing.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary left

    // A folder that does not exist gives a failure as well, and the document can still be saved
    // afterwards.
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("missing/folder.rps").string()));
    EXPECT_TRUE(doc.OnSaveDocument(path.string()));
    EXPECT_NE(ReadFileBytes(path), before);
}

// Save writes only what the reader opens: a document one record past the
// 16 MB the reader takes, or with a record whose text is past 64 KB, is not
// written, and the earlier file (here one right at the limit, which opens)
// stays as it was, as do the summary's counts.
TEST_F(SlidewrightDocTest, ADocumentTheReaderWouldRefuseIsNotSaved)
{
    const CRealPixRecord longest = Record(RecordKind::WipeUp, 3000, std::string(kMaxRecordText, 'w'));
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    // 240 texts of 64 KB are 15 MB, so the search starts below the limit and passes it after some
    // more records.
    std::vector<CRealPixRecord> records(240, longest);
    for (;; records.push_back(longest)) {
        doc.SetRecords(records);
        // Measures the finished file, which is larger than the records' own bytes because the
        // container and the other fields are in it too.
        if (doc.BuildFile().size() > CSlidewrightDoc::kMaxFileSize)
            break;
    }
    // Drops the record that went over, which leaves the longest list of such records that fits.
    records.pop_back();
    doc.SetRecords(records);
    const auto path = dir.File("full.rps");
    ASSERT_TRUE(Succeeded(doc.OnSaveDocument(path.string())));
    const Bytes atTheLimit = ReadFileBytes(path);
    CSlidewrightDoc reopened(prompt);
    ASSERT_TRUE(Succeeded(reopened.OnOpenDocument(path.string())));
    EXPECT_EQ(reopened.GetRecords(), records);
    // Taken after the good save, to see that a refused one does not count a revision.
    const std::string revision = doc.GetSummaryInfo()->GetRevision();

    struct Case {
        const char* what;
        std::vector<CRealPixRecord> records;
        // A part of the message: the limit that was passed and, for a long text, the record as
        // well, counted from 1.
        const char* named;
    };
    std::vector<CRealPixRecord> tooMany = records;
    tooMany.push_back(longest);
    const Case cases[] = {
        {"a record more", tooMany, "more than the 16 MB a document may hold"},
        {"a text too long",
         {Record(RecordKind::JpegPicture, 1000, "/p/a.jpg"),
          Record(RecordKind::FadeIn, 1000, std::string(kMaxRecordText + 1, 'x'))},
         "record 2 holds a link of 65537 bytes, more than the 64 KB a record's text may hold"},
    };
    for (const Case& c : cases) {
        // Setting the records marks the document modified. A refused save has to leave that mark,
        // since the changes are not on disk.
        doc.SetRecords(c.records);
        const Result saved = doc.OnSaveDocument(path.string());
        EXPECT_FALSE(saved) << c.what;
        EXPECT_NE(saved.GetMessage().find(c.named), std::string::npos) << c.what << ": " << saved.GetMessage();
        EXPECT_NE(saved.GetMessage().find("the file on disk is as it was"), std::string::npos) << c.what;
        EXPECT_EQ(ReadFileBytes(path), atTheLimit) << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.what;
        EXPECT_EQ(doc.GetSummaryInfo()->GetRevision(), revision) << c.what;
        EXPECT_TRUE(doc.IsModified()) << c.what;
    }
}

// The reader holds the same limit on a record's text as every way in.
TEST_F(SlidewrightDocTest, TheReaderRefusesATextPastTheLimit)
{
    // The length at the limit has to open and the one a byte past it has to fail, so the limit
    // itself is allowed.
    for (const std::size_t length : {kMaxRecordText, kMaxRecordText + 1}) {
        CArchive ar;
        ar.WriteU32(67963);
        ar.WriteString("Slidewright");
        for (int i = 0; i < 4; ++i)
            ar.WriteI32(0);
        ar.WriteString("");
        ar.WriteU16(2);
        Record(RecordKind::Animate, 1000, "").StoreWithClassHeader(ar);
        // The first record has already named the class; this tag refers back to it, so Store
        // writes the fields without another header.
        ar.WriteU16(0x8001);
        Record(RecordKind::JpegPicture, 1000, std::string(length, 'p')).Store(ar);
        for (int i = 0; i < 3; ++i)
            ar.WriteString("");
        CSlidewrightDoc doc(prompt);
        const Result opened = doc.OnOpenDocument(WriteDocument(dir, "long.rps", ar.GetStoredData()).string());
        EXPECT_EQ(opened.IsOk(), length == kMaxRecordText) << length;
        if (!opened) {
            EXPECT_EQ(opened.GetMessage(), "not a valid document: record 2 holds a picture path of 65537 bytes, more "
                                           "than the 64 KB a record's text may hold.");
        }
    }
}

// The player settings change only through SetPlayer, which marks the
// document modified when they differ from its own.
TEST_F(SlidewrightDocTest, NewPlayerSettingsMarkTheDocumentModified)
{
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    // A copy, so changing it does not reach the document before SetPlayer.
    PlayerSettings player = doc.GetPlayer();
    doc.SetPlayer(player);
    EXPECT_FALSE(doc.IsModified());
    player.bitrate = 20000;
    doc.SetPlayer(player);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPlayer().bitrate, 20000);
}
