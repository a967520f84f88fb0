#pragma once

#include "model/Color.h"
#include "model/RealPixRecord.h"
#include "model/TimeStamp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RecordRowsObserver;

// One row of the record list: its record, and what the list shows of it.
// The record is the row's one store: exactly as a file had it for a loaded
// row, as the row reads it back (GetRecord) for a row an edit put in. What
// the columns show is the record's (Type, Reference, Link) or made from it
// when it goes in: the Duration text, a colour's text, an image index (=
// kind) and the data word (kind in bits 24..30, a 24-bit value below: colour
// value for colour rows, packed stamp for picture rows).
struct RecordRow {
    std::string duration;
    // A colour row's colour text ("#FF8000"), shown as its reference.
    std::string colorText;
    // The Duration text's value in ms, kept with it so sums never parse.
    int durationMs = 0;
    int image = 0;
    std::uint32_t data = 0;
    CRealPixRecord record;

    // The Type column: the kind's label ("  Unknown  " for a kind outside 1..33).
    const char* Type() const;
    // The Reference column: a picture's path, a colour's text.
    const std::string& Reference() const;
    // The Link column: the text of any other kind.
    const std::string& Link() const;
};

// The records of a presentation while it is open: one row per record, then
// the end-mark row. Every editing command, the script writer and the
// publishers go through the row operations below, and the document saves
// the rows' records. Row -1 means "no row".
class RecordRows {
public:
    // GetRowKind of no row: no group test accepts it.
    static constexpr int kNoRowKind = 63;
    // The data word has seven kind bits; a damaged record's kind outside
    // 0..127 is kept in its row as this (unknown) kind.
    static constexpr int kUnrepresentableKind = 127;

    // A new list holds only the end mark, which is current.
    RecordRows();

    int GetRowCount() const;
    const RecordRow& GetRow(int row) const;
    int GetRecordCount() const { return GetRowCount() - 1; }
    // Row -1 or any index outside the list gives an empty row.

    int GetCurrentRow() const { return m_current; }
    void SetCurrentRow(int row); // -1 for none

    int GetRowKind(int row) const;              // 63 for -1
    int GetRowDuration(int row) const;          // ms from the Duration text; 0 for -1
    std::string GetRowReference(int row) const; // "" for -1
    std::string GetRowLink(int row) const;      // "" for -1
    ColorValue GetRowValue(int row) const;      // low 24 bits; kNoColor for -1
    std::uint32_t GetRowStamp(int row) const;   // low 24 bits as a packed stamp

    // A picture's packed stamp (the value of any other kind), as an edit
    // that sends pictures sets it; the row then holds the record it reads.
    void SetRowValue(int row, std::uint32_t value);

    // Sum of the durations of every row but the last.
    int GetTotalDuration() const;
    // Sum of the durations of the rows above row (the start time of row).
    int GetStartTime(int row) const;

    // One record from its fields, put in through InsertRecords and marked
    // modified: the plain way to make a row in a test or a benchmark. The
    // text is reference for a picture and link for any other kind (a colour
    // shows its value); a picture's value is its stamp packed. position as
    // InsertRecords; returns the index of the new row.
    int InsertRecordRow(int kind, int duration, const std::string& reference, ColorValue value, const std::string& link,
                        TimeValue stamp, int position);
    // Where a record asked for at position goes: -1 is the current row (0
    // when there is none), and nothing goes below the end mark.
    int InsertPosition(int position) const;

    // Row operations on whole records, each announced once (one before/after
    // pair, or one RowChanged). The editor's commands are built on them, so a
    // record read from a row and put back gives the very same row: a picture
    // record's value is its row's packed stamp, taken as it is (packing the
    // stamp anew is lossy). A record whose picture stamp is not known yet
    // carries value 0, the default stamp. A record put in goes in as it
    // reads back: its duration in tenths as the row shows it, its kind in
    // seven bits, its value as the data word holds it.
    //
    // The row as a record, as the list shows it: text is the reference of a
    // picture and the link of any other kind; value the low 24 bits of the
    // data word (colour or packed stamp); stamp the unpacked stamp of a
    // picture. No row gives a record of kind 0.
    CRealPixRecord GetRecord(int row) const;
    // count rows from first (clipped to the records) as records.
    std::vector<CRealPixRecord> GetRecords(int first, int count) const;
    // Inserts records at InsertPosition(position); returns their first row.
    // The row that was at that position (now below them) is current.
    int InsertRecords(int position, const std::vector<CRealPixRecord>& records);
    // The record row takes the record's kind and fields; the end mark and no
    // row are left alone.
    void ReplaceRecord(int row, const CRealPixRecord& record);
    // Removes count record rows from first (never the end mark); the row
    // that moves into first is current.
    void RemoveRows(int first, int count);
    // Moves count record rows from first to above the row that is at "to"
    // now (at most the end mark); they stay together, the first of them is
    // current, and its new index is returned.
    int MoveRows(int first, int count, int to);
    // Inserts copies of count record rows from first above the row at "to";
    // returns the first copy's row, as InsertRecords.
    int CopyRows(int first, int count, int to);

    // The record of a row as saving writes it: while the rows are as a load
    // (ShowRecords) left them, exactly as the file had it (its stored value,
    // full stamp, duration to the ms); after any change of the rows, every
    // row's as GetRecord reads it, as the list shows them. No row gives a
    // record of kind 0.
    CRealPixRecord GetStoredRecord(int row) const;
    // The same without a copy where the row holds it: the row's own record,
    // or scratch filled as GetRecord reads the row (never: DefaultStamp(),
    // made once by a caller that reads many rows).
    const CRealPixRecord& GetStoredRecord(int row, TimeValue never, CRealPixRecord& scratch) const;
    // The length of that record's text, without making the record.
    std::size_t GetStoredTextSize(int row) const;

    // Deletes the current row unless it is none or the end mark; the row that
    // moves into its place becomes current.
    void DeleteRecord();
    // Leaves only the end mark (when there is more than it).
    void DeleteAll();
    // Announces DocumentModified, once per editing step (each edit's
    // redo and undo). The document marks itself modified on any row change;
    // in the editor its undo history then decides.
    void MarkModified();

    // Replaces every row with the records, each kept exactly as given (a
    // loaded file's) and shown with its stamp packed; row 0 is current.
    void ShowRecords(std::vector<CRealPixRecord> records);
    // Leaves only the end mark, without marking anything modified.
    void Clear();

    void AddObserver(RecordRowsObserver* observer);
    void RemoveObserver(RecordRowsObserver* observer);

private:
    bool IsRow(int row) const { return row >= 0 && row < GetRowCount(); }
    bool IsRecordRow(int row) const { return row >= 0 && row < GetRowCount() - 1; }
    // Fills record from a record row; never is the default stamp, made once.
    void ReadRecord(int row, TimeValue never, CRealPixRecord& record) const;
    void InsertEndMark();
    // Clips first and count to the record rows; false when none is left.
    bool ClipToRecords(int& first, int& count) const;
    // Durations of the rows first..end-1, summed wide.
    long long SumDurations(int first, int end) const;
    // Inserts rows made from records at a valid position, announced once.
    void InsertMadeRows(int at, std::vector<RecordRow> made);
    void ResetToEndMark();
    void ChangeCurrent(int row);
    template <typename Call> void Notify(Call call);

    std::vector<RecordRow> m_rows;
    // Of every row, kept with each change so a start time sums only the
    // rows on the nearer side.
    long long m_durationSum = 0;
    int m_current = -1;
    // The rows hold what ShowRecords gave them, unchanged since.
    bool m_keptAsLoaded = false;
    std::vector<RecordRowsObserver*> m_observers;
};
