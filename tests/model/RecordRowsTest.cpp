/*
 * Exercises RecordRows, the list that shows a presentation's records as rows with an end mark
 * last. Helpers build rows, make plain records and compare two lists by what their rows show; an
 * EventLog added as observer turns the announcements into strings, so their order can be checked
 * with their content. The tests share no state: they fill their own rows, change them, and read
 * them back as columns, as a packed data word, as the record shown and as the record stored. The
 * last two can differ after a load and agree once the rows change.
 */
#include "model/RecordRows.h"
#include "model/RecordKind.h"
#include "model/RecordRowsObserver.h"
#include "model/TimeValues.h"

#include "support/TimeZoneScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Writes down what the rows announce, in order.
class EventLog : public RecordRowsObserver {
public:
    // Both ends are inclusive: two rows inserted at 1 read "1..2" and a single row reads "0..0".
    static std::string Range(int first, int last) { return std::to_string(first) + ".." + std::to_string(last); }
    std::vector<std::string> events;
    void RowsAboutToBeInserted(int first, int last) override { events.push_back("inserting " + Range(first, last)); }
    void RowsInserted(int first, int last) override { events.push_back("inserted " + Range(first, last)); }
    void RowsAboutToBeRemoved(int first, int last) override { events.push_back("removing " + Range(first, last)); }
    void RowsRemoved(int first, int last) override { events.push_back("removed " + Range(first, last)); }
    void RowsAboutToBeMoved(int first, int last, int to) override
    {
        // The target is an index counted before the moved rows are taken out.
        events.push_back("moving " + Range(first, last) + " to " + std::to_string(to));
    }
    void RowsMoved(int first, int last, int to) override
    {
        events.push_back("moved " + Range(first, last) + " to " + std::to_string(to));
    }
    void RowChanged(int row) override { events.push_back("changed " + std::to_string(row)); }
    void RowsAboutToBeReset() override { events.push_back("resetting"); }
    void RowsReset() override { events.push_back("reset"); }
    void CurrentRowChanged(int row) override { events.push_back("current " + std::to_string(row)); }
    void DocumentModified() override { events.push_back("modified"); }
};

using Events = std::vector<std::string>;

// With position left at -1 the record goes in above the current row, otherwise at the given index.
// Returns the index the new row got, which can be lower than the position asked for.
int InsertAnimate(RecordRows& rows, int duration, int position = -1)
{
    return rows.InsertRecordRow(RecordKind::Animate, duration, "", kNoColor, "", DefaultStamp(), position);
}

// Rows with animate records of the given durations; the end mark is current.
RecordRows RowsWith(std::initializer_list<int> durations)
{
    RecordRows rows;
    // An insert at the current end mark pushes the mark down and leaves it current, so the next
    // record lands after this one and the durations keep their order.
    for (int d : durations)
        InsertAnimate(rows, d);
    return rows;
}

// Reads the durations as the rows hold them, in milliseconds cut to tenths of a second: a record
// inserted with 1234 comes out as 1200. The loop stops at the record count, which leaves out the
// end mark.
std::vector<int> Durations(const RecordRows& rows)
{
    std::vector<int> out;
    for (int i = 0; i < rows.GetRecordCount(); ++i)
        out.push_back(rows.GetRowDuration(i));
    return out;
}

// kind is a plain int so that tests can build records with kinds outside the known range, such as
// 200 or -1.
CRealPixRecord Record(int kind, int duration, std::string text, int value, TimeValue stamp = DefaultStamp())
{
    CRealPixRecord r;
    r.kind = kind;
    r.duration = duration;
    r.text = std::move(text);
    r.value = value;
    r.stamp = stamp;
    return r;
}

// Compares the columns and data words the rows show. The stored records are left out, so two lists
// can match here and still save differently.
void ExpectSameRows(const RecordRows& a, const RecordRows& b)
{
    // A fatal check, which leaves this helper at once: with unequal counts the loop could ask b
    // for rows it does not have.
    ASSERT_EQ(a.GetRowCount(), b.GetRowCount());
    for (int i = 0; i < a.GetRowCount(); ++i) {
        const RecordRow& x = a.GetRow(i);
        const RecordRow& y = b.GetRow(i);
        EXPECT_STREQ(x.Type(), y.Type()) << i;
        EXPECT_EQ(x.duration, y.duration) << i;
        EXPECT_EQ(x.Reference(), y.Reference()) << i;
        EXPECT_EQ(x.Link(), y.Link()) << i;
        EXPECT_EQ(x.image, y.image) << i;
        EXPECT_EQ(x.data, y.data) << i;
    }
}

} // namespace

TEST(RecordRows, NewListHoldsOnlyTheCurrentEndMark)
{
    RecordRows rows;
    EventLog log;
    rows.AddObserver(&log);
    ASSERT_EQ(rows.GetRowCount(), 1);
    EXPECT_EQ(rows.GetRecordCount(), 0);
    EXPECT_EQ(rows.GetCurrentRow(), 0);
    const RecordRow& end = rows.GetRow(0);
    EXPECT_STREQ(end.Type(), "  [ End Mark ]  ");
    EXPECT_EQ(end.duration + end.Reference() + end.Link(), "");
    EXPECT_EQ(end.image, 0);
    EXPECT_EQ(end.data, 0u);
    EXPECT_EQ(rows.GetTotalDuration(), 0);
    EXPECT_EQ(FormatDurationText(rows.GetStartTime(rows.GetCurrentRow())), "0.0");

    // Deleting with the end mark current, or with no records in the list, changes nothing and so
    // announces nothing, not even a modified document.
    rows.DeleteRecord();
    rows.DeleteAll();
    EXPECT_EQ(rows.GetRowCount(), 1);
    EXPECT_TRUE(log.events.empty());
    // log is declared after rows and is destroyed first, so it is taken off the list while both
    // still exist.
    rows.RemoveObserver(&log);
}

// RowsWith({2000}) gives row 0 and the end mark at row 1, so -1 and 2 are the nearest indexes
// outside the list, one on either side.
TEST(RecordRows, NoRowReadsNeutralValuesAndIgnoresWrites)
{
    RecordRows rows = RowsWith({2000});
    EventLog log;
    rows.AddObserver(&log);
    for (int row : {-1, 2, 1000, -7}) {
        EXPECT_EQ(rows.GetRowKind(row), 63) << row;
        EXPECT_EQ(rows.GetRowDuration(row), 0) << row;
        EXPECT_EQ(rows.GetRowReference(row), "") << row;
        EXPECT_EQ(rows.GetRowLink(row), "") << row;
        // kNoColor tells a missing row from one whose value is 0, such as a record without a
        // colour.
        EXPECT_EQ(rows.GetRowValue(row), kNoColor) << row;
        EXPECT_EQ(rows.GetStoredRecord(row), CRealPixRecord()) << row;
        // Unlike an insert position, where -1 stands for the current row and 99 for the end, these
        // indexes are not bent to a row that exists: the three writes do nothing.
        rows.SetRowValue(row, 5);
        rows.ReplaceRecord(row, Record(RecordKind::FadeIn, 5000, "x", 0xFF));
        rows.RemoveRows(row, 1);
    }
    // Kind 63 has to fall outside the five families asked about here, or code that branches on
    // them would treat a missing row as a picture or a colour.
    const int kind = rows.GetRowKind(-1);
    EXPECT_FALSE(IsPictureKind(kind) || IsColorKind(kind) || IsFadeKind(kind) || IsWipeKind(kind) ||
                 IsAnimateKind(kind));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Durations(rows), std::vector<int>{2000});
    EXPECT_EQ(rows.GetCurrentRow(), 1);
    rows.RemoveObserver(&log);
}

// The new row takes the index that was current, and the current row moves one down together with
// the record it stood on.
TEST(RecordRows, InsertAtTheCurrentRowKeepsThatRowCurrent)
{
    // With the end mark current, records are added in the order they are made.
    RecordRows rows = RowsWith({1000, 2000, 3000});
    EXPECT_EQ(Durations(rows), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(rows.GetCurrentRow(), 3);
    EXPECT_EQ(rows.GetRowKind(3), RecordKind::EndMark);

    // Row 2 current: the new record takes index 2, the former row 2 is row 3 and current.
    rows.SetCurrentRow(2);
    EXPECT_EQ(InsertAnimate(rows, 9000), 2);
    EXPECT_EQ(Durations(rows), (std::vector<int>{1000, 2000, 9000, 3000}));
    EXPECT_EQ(rows.GetCurrentRow(), 3);

    // No current row: the record goes to the top.
    rows.SetCurrentRow(-1);
    EXPECT_EQ(InsertAnimate(rows, 500), 0);
    EXPECT_EQ(rows.GetCurrentRow(), 1);
}

// An explicit position decides both where the record goes and which row is current afterwards,
// which is why row 0, set current here, does not stay so.
TEST(RecordRows, InsertAtAPositionLeavesTheRowBelowCurrent)
{
    // Two dropped pictures onto row 2 of four records: rows 2 and 3, the former row 2 is row 4.
    RecordRows rows = RowsWith({1000, 2000, 3000, 4000});
    rows.SetCurrentRow(0);
    // Counting up puts the second name below the first; with a fixed position the later insert
    // would push the earlier one down and reverse them. The current row goes from 0 to 3 and then
    // to 4.
    int position = 2;
    for (const char* name : {"A.gif", "b.jpg"})
        rows.InsertRecordRow(RecordKind::GifPicture, 10000, name, kNoColor, "", DefaultStamp(), position++);
    EXPECT_EQ(rows.GetRowReference(2), "A.gif");
    EXPECT_EQ(rows.GetRowReference(3), "b.jpg");
    EXPECT_EQ(rows.GetRowDuration(4), 3000);
    EXPECT_EQ(rows.GetCurrentRow(), 4);

    // A position below the end mark still lands above it.
    const int end = rows.GetRowCount() - 1;
    // Four records and two pictures put the mark at 6, so 99 is cut to 6; the mark itself moves on
    // to 7.
    EXPECT_EQ(InsertAnimate(rows, 7000, 99), end);
    EXPECT_EQ(rows.GetRowKind(rows.GetRowCount() - 1), RecordKind::EndMark);
    EXPECT_EQ(rows.GetCurrentRow(), rows.GetRowCount() - 1);
}

// A data word has the kind in its top byte and 24 bits below: the colour of a colour record, the
// packed stamp of a picture, 0 in the fade, push and animate cases. Kind 21 is 0x15, so with the
// colour 0x0080FF it gives 0x150080FF.
TEST(RecordRows, EachKindFillsItsColumnsAndDataWord)
{
    // Packed into 24 bits, this moment keeps the low three bits of the month (11 gives 3), day 23,
    // hour 14, minute 37 and half the seconds (5), which makes 0x7774A5. The year is lost.
    const TimeValue november = 1101220630; // 2004-11-23 14:37:10 UTC
    struct Case {
        const char* what;
        int kind;
        int duration;
        const char* reference;
        // Red is in the lowest byte: 0x0080FF is red 255, green 128, blue 0, and shows as #FF8000.
        ColorValue value;
        const char* link;
        TimeValue stamp;
        // expected
        const char* type;
        // Tenths are cut, not rounded: 1999 ms shows 1.9 and 1234 ms shows 1.2.
        const char* durationText;
        const char* referenceText;
        const char* linkText;
        std::uint32_t data;
    };
    // clang-format off
    const Case cases[] = {
        {"picture, never sent", 1, 10000, "/p/a.jpg", kNoColor, "no link", DefaultStamp(),
         "  JPEG Picture  ", "10.0", "/p/a.jpg", "",        0x01000000},
        {"picture, sent",       4, 2500,  "/p/b.png", kNoColor, "",        november,
         "  PNG Picture  ",  "2.5",  "/p/b.png", "",        0x04000000 | 0x7774A5},
        {"custom colour",      21, 1999,  "ignored",  0x0080FF, "",        DefaultStamp(),
         "  Custom color  ", "1.9",  "#FF8000",  "",        0x150080FF},
        {"palette with stray high bits", 10, 0, "", static_cast<ColorValue>(0x7F0000FF), "", DefaultStamp(),
         "  Color 'red'  ",  "0.0",  "#FF0000",  "",        0x0A0000FF},
        {"fade with link",     22, 5000,  "",         kNoColor, "http://x/", DefaultStamp(),
         "  Fade In  ",      "5.0",  "",         "http://x/", 0x16000000},
        {"push, value ignored", 31, 3000, "",         0x123456, "",        DefaultStamp(),
         "  Push Up  ",      "3.0",  "",         "",        0x1F000000},
        {"animate",            33, 1234,  "",         kNoColor, "",        DefaultStamp(),
         "  Animate  ",      "1.2",  "",         "",        0x21000000},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordRows rows;
        const int row = rows.InsertRecordRow(c.kind, c.duration, c.reference, c.value, c.link, c.stamp, -1);
        const RecordRow& r = rows.GetRow(row);
        EXPECT_STREQ(r.Type(), c.type) << c.what;
        EXPECT_EQ(r.duration, c.durationText) << c.what;
        EXPECT_EQ(r.Reference(), c.referenceText) << c.what;
        EXPECT_EQ(r.Link(), c.linkText) << c.what;
        EXPECT_EQ(r.image, c.kind) << c.what;
        EXPECT_EQ(r.data, c.data) << c.what;
        EXPECT_EQ(rows.GetRowKind(row), c.kind) << c.what;
        // The mask takes the kind off, so a picture reads its packed stamp here, and a record
        // without a colour reads 0 rather than the kNoColor it was made with.
        EXPECT_EQ(rows.GetRowValue(row), static_cast<ColorValue>(c.data & 0xFFFFFF)) << c.what;
        // The row holds the record as it reads back.
        EXPECT_EQ(rows.GetStoredRecord(row), rows.GetRecord(row)) << c.what;
    }
}

// Sending pictures sets a row's value: the data word's low 24 bits, which
// the row's record then holds as well.
TEST(RecordRows, SetRowValueChangesOnlyTheValue)
{
    RecordRows rows;
    rows.InsertRecordRow(RecordKind::GifPicture, 10000, "/a.gif", kNoColor, "", DefaultStamp(), -1);
    InsertAnimate(rows, 1234);
    rows.SetRowValue(0, 0x7774A5);
    EXPECT_EQ(rows.GetRowStamp(0), 0x7774A5u);
    EXPECT_EQ(rows.GetRowKind(0), RecordKind::GifPicture);
    EXPECT_EQ(rows.GetRowReference(0), "/a.gif");
    EXPECT_EQ(rows.GetRecord(0).stamp, UnpackStamp(0x7774A5));
    EXPECT_EQ(rows.GetStoredRecord(0), rows.GetRecord(0));

    // The top byte of the argument is dropped. Were it merged in, 0xFF would overwrite the kind,
    // which shares the word with the value.
    rows.SetRowValue(1, 0xFFABCDEF);
    EXPECT_EQ(rows.GetRowKind(1), RecordKind::Animate);
    EXPECT_EQ(rows.GetRowValue(1), 0xABCDEF);
    EXPECT_EQ(rows.GetRow(1).duration, "1.2");
    EXPECT_EQ(rows.GetStoredRecord(1), Record(RecordKind::Animate, 1200, "", 0xABCDEF));
}

// A row's start time is the sum of the durations above it, so the end mark at row 3 starts where
// the presentation ends: 10000 + 5000 + 2500 = 17500.
TEST(RecordRows, StartTimesAndTotalSkipTheEndMark)
{
    RecordRows rows = RowsWith({10000, 5000, 2500});
    rows.SetCurrentRow(2);
    EXPECT_EQ(FormatDurationText(rows.GetStartTime(rows.GetCurrentRow())), "15.0");
    EXPECT_EQ(rows.GetStartTime(0), 0);
    EXPECT_EQ(rows.GetStartTime(3), 17500);
    EXPECT_EQ(rows.GetTotalDuration(), 17500);

    // Damaged durations: the sums stay in range instead of wrapping.
    RecordRows huge = RowsWith({2000000000, 2000000000, -5});
    // The first two durations alone make 4000000000, past the largest 32-bit int, so the total
    // stops at 2147483647.
    EXPECT_EQ(huge.GetTotalDuration(), 2147483647);
    RecordRows negative = RowsWith({-2000000000, -2000000000});
    // The lowest int is written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(negative.GetTotalDuration(), -2147483647 - 1);
}

// Deleting keeps the current index, which then names the record that moved up from below.
TEST(RecordRows, DeleteMovesTheCurrentRowToTheNextOne)
{
    RecordRows rows = RowsWith({1000, 2000, 3000});
    rows.SetCurrentRow(1);
    rows.DeleteRecord();
    EXPECT_EQ(Durations(rows), (std::vector<int>{1000, 3000}));
    EXPECT_EQ(rows.GetCurrentRow(), 1);
    // The last record: the end mark becomes current and stays.
    rows.DeleteRecord();
    EXPECT_EQ(rows.GetCurrentRow(), 1);
    EXPECT_EQ(rows.GetRowKind(1), RecordKind::EndMark);
    rows.DeleteRecord();
    EXPECT_EQ(rows.GetRowCount(), 2);

    // Without a current row there is nothing to delete; -1 must not fall back to the first or the
    // last row.
    rows.SetCurrentRow(-1);
    rows.DeleteRecord();
    EXPECT_EQ(rows.GetRowCount(), 2);

    rows.DeleteAll();
    EXPECT_EQ(rows.GetRowCount(), 1);
    EXPECT_EQ(rows.GetCurrentRow(), 0);
}

// The order is fixed: the pair around the change, then the current row, then the modified
// document. A listener has thus heard of the new current row by the time "modified" arrives.
TEST(RecordRows, ObserversHearChangesOfTheRowSetBeforeAndAfter)
{
    RecordRows rows = RowsWith({1000});
    EventLog log;
    rows.AddObserver(&log);
    rows.AddObserver(&log); // once only

    InsertAnimate(rows, 2000); // at the end mark, row 1
    EXPECT_EQ(log.events, (Events{"inserting 1..1", "inserted 1..1", "current 2", "modified"}));

    log.events.clear();
    rows.ReplaceRecord(0, Record(RecordKind::Animate, 500, "", 0));
    rows.SetRowValue(0, 5);
    rows.SetCurrentRow(0);
    // A change within a row comes without "modified", so an observer that follows edits has to
    // listen to RowChanged as well.
    EXPECT_EQ(log.events, (Events{"changed 0", "changed 0", "current 0"}));

    log.events.clear();
    rows.DeleteRecord();
    // The index stays 0 but a different record stands there now, so the current row is announced
    // again.
    EXPECT_EQ(log.events, (Events{"removing 0..0", "removed 0..0", "current 0", "modified"}));

    log.events.clear();
    rows.DeleteAll();
    // Emptying the list is told as a reset, not as a removal of rows.
    EXPECT_EQ(log.events, (Events{"resetting", "reset", "current 0", "modified"}));

    log.events.clear();
    rows.ShowRecords({Record(33, 1000, "", 0), Record(33, 1000, "", 0)});
    EXPECT_EQ(log.events, (Events{"resetting", "reset", "current 0", "modified"}));

    log.events.clear();
    rows.Clear(); // a new document is not modified
    EXPECT_EQ(log.events, (Events{"resetting", "reset", "current 0"}));

    log.events.clear();
    rows.RemoveObserver(&log);
    InsertAnimate(rows, 1000);
    EXPECT_TRUE(log.events.empty());
}

// Removes itself, or another observer, from the rows the first time it hears a change.
class LeavingObserver : public RecordRowsObserver {
public:
    // A null leaver means the observer removes itself. The rows and the leaver are not owned and
    // must still exist when the call comes.
    LeavingObserver(RecordRows& rows, RecordRowsObserver* leaver) : m_rows(rows), m_leaver(leaver) {}
    int calls = 0;
    void DocumentModified() override
    {
        ++calls;
        // Runs while the rows are still going through their observers, so their list changes in
        // the middle of the walk.
        m_rows.RemoveObserver(m_leaver != nullptr ? m_leaver : this);
    }

private:
    RecordRows& m_rows;
    RecordRowsObserver* m_leaver;
};

// Records the row count each announcement sees, as a Qt model's begin and end calls would.
class CountingObserver : public RecordRowsObserver {
public:
    // Holds a reference, so the counts come from the live rows at the moment of the call.
    explicit CountingObserver(const RecordRows& rows) : m_rows(rows) {}
    std::vector<int> counts;
    void RowsAboutToBeInserted(int, int) override { counts.push_back(m_rows.GetRowCount()); }
    void RowsInserted(int, int) override { counts.push_back(m_rows.GetRowCount()); }
    void RowsAboutToBeRemoved(int, int) override { counts.push_back(m_rows.GetRowCount()); }
    void RowsRemoved(int, int) override { counts.push_back(m_rows.GetRowCount()); }

private:
    const RecordRows& m_rows;
};

// Two ways of leaving in mid-call: an observer that removes itself must not make the next one miss
// its turn, and one removed by an earlier observer must not be called later in the same round.
TEST(RecordRows, AnObserverMayLeaveWhileItIsCalled)
{
    RecordRows rows;
    LeavingObserver self(rows, nullptr);
    EventLog after;
    rows.AddObserver(&self);
    rows.AddObserver(&after);
    InsertAnimate(rows, 1000);
    InsertAnimate(rows, 1000);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(std::count(after.events.begin(), after.events.end(), "modified"), 2); // not skipped

    EventLog removed;
    LeavingObserver remover(rows, &removed);
    // The order matters: remover has to come first, so that removed is still waiting for its turn
    // when it is taken out.
    rows.AddObserver(&remover);
    rows.AddObserver(&removed);
    rows.MarkModified();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(removed.events.empty()); // removed before its turn came
}

// Counts include the end mark. One record gives 2 rows, so the insert is heard at 2 and 3 and the
// delete at 3 and 2.
TEST(RecordRows, AnnouncementsComeBeforeAndAfterTheCountChanges)
{
    RecordRows rows = RowsWith({1000});
    CountingObserver counter(rows);
    rows.AddObserver(&counter);
    InsertAnimate(rows, 2000);
    rows.SetCurrentRow(0);
    rows.DeleteRecord();
    EXPECT_EQ(counter.counts, (std::vector<int>{2, 3, 3, 2}));
}

// Reading a row rebuilds the record from its columns and data word, so it can differ from what
// went in. The November stamp, packed with month bits 3, comes back as 23 March 2000, 14:37:10.
TEST(RecordRows, RowsReadAsRecords)
{
    RecordRows rows;
    rows.InsertRecordRow(1, 10000, "/a.jpg", kNoColor, "", DefaultStamp(), -1);
    rows.InsertRecordRow(2, 4000, "/b.gif", kNoColor, "", 1101220630, -1);
    rows.InsertRecordRow(17, 2000, "", 0x800000, "", DefaultStamp(), -1);
    rows.InsertRecordRow(23, 5000, "", kNoColor, "http://l/", DefaultStamp(), -1);
    rows.InsertRecordRow(33, 1234, "", kNoColor, "", DefaultStamp(), -1);
    const std::vector<CRealPixRecord> expected = {
        Record(1, 10000, "/a.jpg", 0),                  // value bits 0: the default stamp
        Record(2, 4000, "/b.gif", 0x7774A5, 953822230), // the packed stamp, unpacked to 2000
        Record(17, 2000, "", 0x800000),                 // navy
        Record(23, 5000, "http://l/", 0),               // the link becomes the text
        Record(33, 1200, "", 0),                        // durations in tenths
    };
    EXPECT_EQ(rows.GetRecords(0, rows.GetRecordCount()), expected);
    for (int row = 0; row < rows.GetRecordCount(); ++row)
        EXPECT_EQ(rows.GetStoredRecord(row), expected[static_cast<std::size_t>(row)]) << row;
    // The one row of an empty list is the end mark, which is not handed out as a record.
    EXPECT_TRUE(RecordRows().GetRecords(0, 1).empty());
}

TEST(RecordRows, ShowThenReadThenShowGivesTheSameRows)
{
    TimeZoneScope berlin(kBerlinZone);
    // Month 8 is 1000 in binary, so its low three bits are 0 and the packed stamp loses the month.
    const TimeValue august = 1092564000; // 2004-08-15, month bits 0
    const std::vector<CRealPixRecord> records = {
        Record(1, 10000, "/a.jpg", 0), Record(3, 2500, "/anim.gif", 0, august), Record(21, 3000, "", 0x0080FF),
        Record(10, 3000, "", 0xFF),    Record(29, 3000, "http://push/", 0),     Record(24, 8000, "", 0),
    };
    RecordRows shown;
    shown.ShowRecords(records);
    EXPECT_EQ(shown.GetRecordCount(), 6);
    EXPECT_EQ(shown.GetCurrentRow(), 0);
    EXPECT_EQ(shown.GetRowReference(2), "#FF8000");
    EXPECT_EQ(shown.GetRowLink(4), "http://push/");
    EXPECT_EQ(shown.GetRowReference(4), "");

    RecordRows again;
    // Starts without a current row to show that ShowRecords sets row 0 itself.
    again.SetCurrentRow(-1);
    again.ShowRecords(shown.GetRecords(0, shown.GetRecordCount()));
    EXPECT_EQ(again.GetCurrentRow(), 0);
    // Only the August stamp moves: its packed form unpacks to December and packs to month 4.
    const std::uint32_t p = shown.GetRowStamp(1);
    EXPECT_EQ(again.GetRowStamp(1), PackStamp(UnpackStamp(p)));
    EXPECT_NE(again.GetRowStamp(1), p);
    // Writes the first packed word over the one known difference, so the comparison can cover the
    // rows in full.
    again.SetRowValue(1, p);
    ExpectSameRows(shown, again);
}

// A loaded row holds its record as the file had it (a stored picture value,
// the full stamp, a duration off a tenth, a colour's text) while it shows and
// reads back what an edited row would; moves keep the record, a replaced row
// holds what it reads back.
TEST(RecordRows, LoadedRecordsAreKeptAsTheyCameUntilTheRowsChange)
{
    TimeZoneScope berlin(kBerlinZone);
    const TimeValue august = 1092564000; // 2004-08-15, month bits 0
    const std::vector<CRealPixRecord> records = {
        Record(RecordKind::JpegPicture, 1234, "/a.jpg", 0x5555, august),
        Record(RecordKind::CustomColor, 3000, "colour text", 0x010080FF),
        Record(RecordKind::FadeIn, 999, "http://l/", 77),
    };
    RecordRows rows;
    rows.ShowRecords(records);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows.GetStoredRecord(row), records[static_cast<std::size_t>(row)]) << row;
    EXPECT_EQ(rows.GetRow(0).duration, "1.2");
    EXPECT_EQ(rows.GetRowDuration(0), 1200);
    // The row packs the record's stamp and passes over the stored value 0x5555.
    EXPECT_EQ(rows.GetRowStamp(0), PackStamp(august));
    EXPECT_EQ(rows.GetRecord(0), Record(RecordKind::JpegPicture, 1200, "/a.jpg", static_cast<int>(PackStamp(august)),
                                        UnpackStamp(PackStamp(august))));
    EXPECT_EQ(rows.GetRowReference(1), "#FF8000");
    EXPECT_EQ(rows.GetRecord(1), Record(RecordKind::CustomColor, 3000, "", 0x0080FF));
    EXPECT_EQ(rows.GetRecord(2), Record(RecordKind::FadeIn, 900, "http://l/", 0));
    // 1200 + 3000 + 900: the total goes by the durations shown, not by the stored 1234 and 999.
    EXPECT_EQ(rows.GetTotalDuration(), 5100);

    // The text a colour does not show still takes room in the file, so it is counted while the row
    // keeps it.
    EXPECT_EQ(rows.GetStoredTextSize(1), records[1].text.size());

    // Any change of the rows, a move among them, and every record is saved
    // as the list shows it; the current row alone changes nothing.
    rows.SetCurrentRow(2);
    EXPECT_EQ(rows.GetStoredRecord(1), records[1]);
    // Takes the fade to the top, which puts the colour at row 2. The two rows that merely shifted
    // give up their loaded records too.
    rows.MoveRows(2, 1, 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows.GetStoredRecord(row), rows.GetRecord(row)) << row;
    EXPECT_EQ(rows.GetStoredTextSize(2), 0u);
    rows.ShowRecords(records);
    EXPECT_EQ(rows.GetStoredRecord(0), records[0]);
}

TEST(RecordRows, UnknownKindsKeepTheirFieldsWithoutALabelOrIcon)
{
    struct Case {
        // Kinds above 127 and negative ones are held at 127, not cut to seven bits: 128 would
        // otherwise read as 0 and 200 as 72.
        int kind;
        int rowKind; // what the seven kind bits can hold
    };
    // clang-format off
    const Case cases[] = {
        {0, 0}, {34, 34}, {63, 63}, {127, 127}, {128, 127}, {200, 127}, {-1, 127}, {1 << 30, 127},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordRows rows;
        // The value has bits above the lower 24, which the row drops and the stored record keeps.
        // The animate record below shows that an unknown kind does not disturb its neighbour.
        rows.ShowRecords({Record(c.kind, 2500, "text", 0x7ABCDEF), Record(33, 1000, "", 0)});
        ASSERT_EQ(rows.GetRowCount(), 3) << c.kind;
        const RecordRow& row = rows.GetRow(0);
        EXPECT_STREQ(row.Type(), "  Unknown  ") << c.kind;
        EXPECT_EQ(row.image, -1) << c.kind;
        // For kind 63 this is the number a missing row reads as, so the kind alone does not tell
        // the two apart.
        EXPECT_EQ(rows.GetRowKind(0), c.rowKind) << c.kind;
        EXPECT_EQ(row.Link(), "text") << c.kind;
        EXPECT_EQ(rows.GetRowValue(0), 0xABCDEF) << c.kind;
        EXPECT_EQ(rows.GetTotalDuration(), 3500) << c.kind;
        EXPECT_STREQ(rows.GetRow(1).Type(), "  Animate  ") << c.kind;

        const std::vector<CRealPixRecord> back = rows.GetRecords(0, rows.GetRecordCount());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0], Record(c.rowKind, 2500, "text", 0xABCDEF)) << c.kind;
        // Saved as it came.
        EXPECT_EQ(rows.GetStoredRecord(0), Record(c.kind, 2500, "text", 0x7ABCDEF)) << c.kind;

        // A known kind written over it gets its label and icon back.
        rows.ReplaceRecord(0, Record(RecordKind::FadeIn, 2500, "", 0));
        EXPECT_STREQ(rows.GetRow(0).Type(), "  Fade In  ");
        EXPECT_EQ(rows.GetRow(0).image, RecordKind::FadeIn);
    }
}

// Each row operation on whole records is announced once, keeps the end mark
// last and leaves the row it names current.
TEST(RecordRows, RecordOperationsAnnounceOneChangeAndKeepTheEndMarkLast)
{
    struct Case {
        const char* what;
        void (*run)(RecordRows&);
        std::vector<int> durations; // of the records afterwards, in seconds
        // The complete sequence, so an additional announcement fails the case too. No case expects
        // "modified": unlike InsertRecordRow and DeleteRecord, these operations do not send it.
        Events events;
    };
    const auto records = [](std::initializer_list<int> seconds) {
        std::vector<CRealPixRecord> out;
        for (int s : seconds)
            out.push_back(Record(RecordKind::Animate, s * 1000, "", 0));
        return out;
    };
    // Static, because the lambdas in the table are held as plain function pointers: they cannot
    // capture, but they may use static variables.
    static const std::vector<CRealPixRecord> twoNew = records({7, 8});
    static const CRealPixRecord fade = Record(RecordKind::FadeIn, 9000, "http://l/", 0);
    // clang-format off
    const Case cases[] = {
        {"insert at 1",        [](RecordRows& r) { r.InsertRecords(1, twoNew); },  {1, 7, 8, 2, 3}, {"inserting 1..2", "inserted 1..2"}}, // the row from 1, now 3, is current
        {"insert past the end",[](RecordRows& r) { r.InsertRecords(99, twoNew); }, {1, 2, 3, 7, 8}, {"inserting 3..4", "inserted 3..4", "current 5"}},
        {"replace 2",          [](RecordRows& r) { r.ReplaceRecord(2, fade); },    {1, 2, 9},       {"changed 2"}},
        {"replace end mark",   [](RecordRows& r) { r.ReplaceRecord(3, fade); },    {1, 2, 3},       {}},
        {"remove 0..1",        [](RecordRows& r) { r.RemoveRows(0, 2); },          {3},             {"removing 0..1", "removed 0..1", "current 0"}},
        {"remove to the end",  [](RecordRows& r) { r.RemoveRows(1, 99); },         {1},             {"removing 1..2", "removed 1..2", "current 1"}},
        {"remove end mark",    [](RecordRows& r) { r.RemoveRows(3, 1); },          {1, 2, 3},       {}},
        {"move 0 down",        [](RecordRows& r) { r.MoveRows(0, 1, 2); },         {2, 1, 3},       {"moving 0..0 to 2", "moved 0..0 to 2", "current 1"}},
        {"move 1..2 up",       [](RecordRows& r) { r.MoveRows(1, 2, 0); },         {2, 3, 1},       {"moving 1..2 to 0", "moved 1..2 to 0", "current 0"}},
        {"move below the end", [](RecordRows& r) { r.MoveRows(0, 1, 99); },        {2, 3, 1},       {"moving 0..0 to 3", "moved 0..0 to 3", "current 2"}},
        {"move onto itself",   [](RecordRows& r) { r.MoveRows(1, 1, 2); },         {1, 2, 3},       {"current 1"}},
        {"copy 0..1 to 3",     [](RecordRows& r) { r.CopyRows(0, 2, 3); },         {1, 2, 3, 1, 2}, {"inserting 3..4", "inserted 3..4", "current 5"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordRows rows = RowsWith({1000, 2000, 3000});
        rows.SetCurrentRow(3);
        EventLog log;
        rows.AddObserver(&log);
        // A move's target counts rows as they stand before it: moving row 0 to 2 puts it above the
        // former row 2, at index 1. Moving row 1 to 2 changes no order, yet the row becomes
        // current.
        c.run(rows);
        std::vector<int> seconds;
        for (int ms : Durations(rows))
            seconds.push_back(ms / 1000);
        EXPECT_EQ(seconds, c.durations) << c.what;
        EXPECT_EQ(log.events, c.events) << c.what;
        EXPECT_EQ(rows.GetRowKind(rows.GetRowCount() - 1), RecordKind::EndMark) << c.what;
        // Start times are kept from both ends: each must be the sum above its row.
        int start = 0;
        for (int i = 0; i < rows.GetRowCount(); ++i) {
            EXPECT_EQ(rows.GetStartTime(i), start) << c.what << " row " << i;
            start += rows.GetRowDuration(i);
        }
        rows.RemoveObserver(&log);
    }
}

// A record read from a row and put back gives the very same row, the August
// stamp whose packed form does not survive packing again included.
TEST(RecordRows, RecordsReadFromRowsGoBackUnchanged)
{
    TimeZoneScope berlin(kBerlinZone);
    const TimeValue august = 1092564000; // 2004-08-15, month bits 0
    RecordRows rows;
    rows.InsertRecordRow(RecordKind::GifAnimation, 2500, "/anim.gif", kNoColor, "", august, -1);
    rows.InsertRecordRow(RecordKind::JpegPicture, 1000, "/a.jpg", kNoColor, "", DefaultStamp(), -1);
    rows.InsertRecordRow(RecordKind::CustomColor, 3000, "", 0x0080FF, "", DefaultStamp(), -1);
    rows.InsertRecordRow(RecordKind::PushRight, 3000, "", kNoColor, "http://push/", DefaultStamp(), -1);
    // Refills the rows from their own records. The stamp of row 0 is unpacked and packed again on
    // the way, so the next line puts its August word back.
    rows.ShowRecords(rows.GetRecords(0, rows.GetRecordCount()));
    rows.SetRowValue(0, PackStamp(august));
    rows.InsertRecords(4, {Record(200, 1500, "damaged", 0x123456)});
    // A copy, so it stays as it is while rows is emptied and filled again.
    RecordRows before = rows;

    const std::vector<CRealPixRecord> all = rows.GetRecords(0, rows.GetRecordCount());
    ASSERT_EQ(all.size(), 5u);
    // The value still holds the August word, while the stamp in the same record was unpacked to
    // December and would pack to another word. Putting the record back unchanged therefore depends
    // on the value.
    EXPECT_EQ(all[0].value, static_cast<std::int32_t>(PackStamp(august)));
    EXPECT_EQ(all[1].stamp, DefaultStamp());
    EXPECT_EQ(all[3].text, "http://push/");
    EXPECT_EQ(rows.GetRecord(rows.GetRowCount() - 1).kind, RecordKind::EndMark); // the end mark is no record
    rows.RemoveRows(0, rows.GetRecordCount());
    rows.InsertRecords(0, all);
    ExpectSameRows(rows, before);

    // Row 2, a colour, becomes a picture and then a colour again; nothing of the picture, such as
    // its path or icon, may stay behind.
    rows.ReplaceRecord(2, rows.GetRecord(0));
    rows.ReplaceRecord(2, all[2]);
    ExpectSameRows(rows, before);
    EXPECT_EQ(rows.GetRecords(0, rows.GetRecordCount()), all);
}
