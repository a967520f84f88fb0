#include "model/RecordRows.h"

#include "model/RecordKind.h"
#include "model/RecordRowsObserver.h"
#include "model/TimeValues.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::uint32_t kValueMask = 0xFFFFFF;
constexpr int kKindShift = 24;
constexpr std::uint32_t kKindMask = 0x7F;
constexpr const char* kUnknownLabel = "  Unknown  ";

// Only 1..33 are records; anything else in a record row (a damaged file, a
// foreign clipboard record) is shown plainly, without an icon.
bool IsRecordKind(int kind)
{
    return kind >= RecordKind::JpegPicture && kind <= RecordKind::Last;
}

std::uint32_t KindBits(int kind)
{
    const bool fits = kind >= 0 && kind <= static_cast<int>(kKindMask);
    return static_cast<std::uint32_t>(fits ? kind : RecordRows::kUnrepresentableKind) << kKindShift;
}

void ApplyKind(RecordRow& row, int kind)
{
    row.image = IsRecordKind(kind) ? kind : -1;
    row.data = KindBits(kind) | (row.data & kValueMask);
}

int ClampToInt(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SetDurationText(RecordRow& row, int ms)
{
    row.duration = FormatDurationText(ms);
    row.durationMs = ParseDurationText(row.duration);
}

const RecordRow& EmptyRow()
{
    static const RecordRow empty;
    return empty;
}

RecordRow EndMarkRow()
{
    RecordRow row;
    row.image = RecordKind::EndMark;
    return row;
}

const std::string& NoText()
{
    static const std::string none;
    return none;
}

// The default stamp (never, made once by the caller) packs to 0, which
// reads back as the default stamp.
std::uint32_t PackedStampOf(TimeValue stamp, TimeValue never)
{
    return stamp == never ? 0 : PackStamp(stamp) & kValueMask;
}

// What a row makes of a record: a picture keeps its packed stamp (the
// value), a colour its value and colour text, an unknown kind its value;
// the Duration text is in tenths.
void ShowRecord(const CRealPixRecord& record, RecordRow& row)
{
    ApplyKind(row, record.kind);
    const std::uint32_t value = static_cast<std::uint32_t>(record.value) & kValueMask;
    if (IsColorKind(record.kind)) {
        row.data |= value;
        row.colorText = FormatColorText(static_cast<ColorValue>(value));
    } else if (IsPictureKind(record.kind) || !IsRecordKind(record.kind)) {
        row.data |= value;
    }
    SetDurationText(row, record.duration);
}

// The kind the data word keeps.
int RowKind(const RecordRow& row)
{
    return static_cast<int>((row.data >> kKindShift) & kKindMask);
}

// The fields but the text of the record a row shows, as GetRecord reads
// them; never is the default stamp. (The text is the record's own, and
// none for a colour.)
void ReadShownFields(const RecordRow& row, TimeValue never, CRealPixRecord& record)
{
    record.duration = row.durationMs;
    record.kind = RowKind(row);
    const std::uint32_t packed = row.data & kValueMask;
    record.value = static_cast<std::int32_t>(packed);
    record.stamp = IsPictureKind(record.kind) && packed != 0 ? UnpackStamp(packed) : never;
}

// A row holding record and showing nothing yet; a blank record is made with
// never given, so the default stamp is not made anew for each row.
RecordRow RowHolding(CRealPixRecord record)
{
    return RecordRow{{}, {}, 0, 0, 0, std::move(record)};
}

CRealPixRecord BlankRecord(int kind, int duration, TimeValue never)
{
    return CRealPixRecord{kind, duration, {}, 0, never};
}

// The row of a record an edit puts in: it holds the record as it reads back.
RecordRow MakeRow(const CRealPixRecord& record, TimeValue never)
{
    RecordRow row = RowHolding(BlankRecord(0, 0, never));
    ShowRecord(record, row);
    ReadShownFields(row, never, row.record);
    if (!IsColorKind(row.record.kind))
        row.record.text = record.text;
    return row;
}

// The row of a loaded record: the record stays as the file had it, and
// its stamp is packed for the row (its stored value is not used).
RecordRow MakeLoadedRow(CRealPixRecord record, TimeValue never)
{
    RecordRow row = RowHolding(std::move(record));
    const CRealPixRecord& held = row.record;
    if (IsPictureKind(held.kind)) {
        CRealPixRecord shown = BlankRecord(held.kind, held.duration, never);
        shown.value = static_cast<std::int32_t>(PackedStampOf(held.stamp, never));
        ShowRecord(shown, row);
    } else {
        ShowRecord(held, row);
    }
    return row;
}

const CRealPixRecord& NoRecord()
{
    static const CRealPixRecord none;
    return none;
}

} // namespace

const char* RecordRow::Type() const
{
    return image >= 0 ? GetKindLabel(image) : kUnknownLabel;
}

const std::string& RecordRow::Reference() const
{
    const int kind = RowKind(*this);
    if (IsPictureKind(kind))
        return record.text;
    return IsColorKind(kind) ? colorText : NoText();
}

const std::string& RecordRow::Link() const
{
    const int kind = RowKind(*this);
    return IsPictureKind(kind) || IsColorKind(kind) ? NoText() : record.text;
}

template <typename Call> void RecordRows::Notify(Call call)
{
    // Over a copy: an observer may add or remove observers (itself included)
    // while it is called. Each one registered when the change happened is
    // called once, unless it was removed before its turn came.
    const std::vector<RecordRowsObserver*> observers = m_observers;
    for (RecordRowsObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            call(*observer);
    }
}

RecordRows::RecordRows()
{
    InsertEndMark();
}

int RecordRows::GetRowCount() const
{
    return static_cast<int>(m_rows.size());
}

const RecordRow& RecordRows::GetRow(int row) const
{
    return IsRow(row) ? m_rows[static_cast<std::size_t>(row)] : EmptyRow();
}

void RecordRows::SetCurrentRow(int row)
{
    ChangeCurrent(IsRow(row) ? row : -1);
}

int RecordRows::GetRowKind(int row) const
{
    if (!IsRow(row))
        return kNoRowKind;
    return RowKind(GetRow(row));
}

int RecordRows::GetRowDuration(int row) const
{
    return IsRow(row) ? GetRow(row).durationMs : 0;
}

std::string RecordRows::GetRowReference(int row) const
{
    return GetRow(row).Reference();
}

std::string RecordRows::GetRowLink(int row) const
{
    return GetRow(row).Link();
}

ColorValue RecordRows::GetRowValue(int row) const
{
    return IsRow(row) ? static_cast<ColorValue>(GetRow(row).data & kValueMask) : kNoColor;
}

std::uint32_t RecordRows::GetRowStamp(int row) const
{
    return GetRow(row).data & kValueMask;
}

void RecordRows::SetRowValue(int row, std::uint32_t value)
{
    if (!IsRecordRow(row))
        return;
    RecordRow& target = m_rows[static_cast<std::size_t>(row)];
    m_keptAsLoaded = false;
    target.data = (target.data & ~kValueMask) | (value & kValueMask);
    ReadShownFields(target, DefaultStamp(), target.record);
    if (IsColorKind(target.record.kind)) {
        target.colorText = FormatColorText(static_cast<ColorValue>(value & kValueMask));
        target.record.text.clear();
    }
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

int RecordRows::GetTotalDuration() const
{
    return GetStartTime(GetRowCount() - 1);
}

int RecordRows::GetStartTime(int row) const
{
    // From whichever end is nearer: the panes ask for the start of the
    // current row after every change, and the end mark is often current.
    const int end = std::clamp(row, 0, GetRowCount());
    if (end <= GetRowCount() / 2)
        return ClampToInt(SumDurations(0, end));
    return ClampToInt(m_durationSum - SumDurations(end, GetRowCount()));
}

long long RecordRows::SumDurations(int first, int end) const
{
    // Summed wide: a damaged file's durations must not overflow the sum.
    long long sum = 0;
    for (int i = first; i < end; ++i)
        sum += m_rows[static_cast<std::size_t>(i)].durationMs;
    return sum;
}

int RecordRows::InsertPosition(int position) const
{
    if (position < 0)
        position = m_current >= 0 ? m_current : 0;
    // Records always go above the end mark.
    return std::clamp(position, 0, std::max(GetRowCount() - 1, 0));
}

int RecordRows::InsertRecordRow(int kind, int duration, const std::string& reference, ColorValue value,
                                const std::string& link, TimeValue stamp, int position)
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = IsPictureKind(kind) ? reference : link;
    if (IsPictureKind(kind))
        record.value = static_cast<std::int32_t>(PackedStampOf(stamp, DefaultStamp()));
    else
        record.value = value;
    const int at = InsertRecords(position, {record});
    MarkModified();
    return at;
}

int RecordRows::InsertRecords(int position, const std::vector<CRealPixRecord>& records)
{
    const int at = InsertPosition(position);
    if (records.empty())
        return at;
    std::vector<RecordRow> made;
    made.reserve(records.size());
    const TimeValue never = DefaultStamp();
    for (const CRealPixRecord& record : records)
        made.push_back(MakeRow(record, never));
    InsertMadeRows(at, std::move(made));
    return at;
}

void RecordRows::InsertMadeRows(int at, std::vector<RecordRow> made)
{
    const int count = static_cast<int>(made.size());
    const int last = at + count - 1;
    m_keptAsLoaded = false;
    Notify([at, last](RecordRowsObserver& o) { o.RowsAboutToBeInserted(at, last); });
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    m_durationSum += SumDurations(at, at + count);
    Notify([at, last](RecordRowsObserver& o) { o.RowsInserted(at, last); });
    // The row that was at the insert position moved down and is current.
    ChangeCurrent(at + count);
}

CRealPixRecord RecordRows::GetRecord(int row) const
{
    CRealPixRecord record;
    if (IsRecordRow(row))
        ReadRecord(row, record.stamp, record);
    return record;
}

std::vector<CRealPixRecord> RecordRows::GetRecords(int first, int count) const
{
    if (!ClipToRecords(first, count))
        return {};
    // Copies of one record: each new record would otherwise make the default stamp anew.
    const CRealPixRecord blank;
    std::vector<CRealPixRecord> records(static_cast<std::size_t>(count), blank);
    for (int i = 0; i < count; ++i)
        ReadRecord(first + i, blank.stamp, records[static_cast<std::size_t>(i)]);
    return records;
}

void RecordRows::ReadRecord(int row, TimeValue never, CRealPixRecord& record) const
{
    const RecordRow& read = m_rows[static_cast<std::size_t>(row)];
    ReadShownFields(read, never, record);
    if (IsColorKind(record.kind))
        record.text.clear(); // a record filled again may hold an earlier text
    else
        record.text = read.record.text;
}

CRealPixRecord RecordRows::GetStoredRecord(int row) const
{
    CRealPixRecord scratch;
    return GetStoredRecord(row, scratch.stamp, scratch);
}

const CRealPixRecord& RecordRows::GetStoredRecord(int row, TimeValue never, CRealPixRecord& scratch) const
{
    if (!IsRecordRow(row))
        return NoRecord();
    if (m_keptAsLoaded)
        return m_rows[static_cast<std::size_t>(row)].record;
    ReadRecord(row, never, scratch);
    return scratch;
}

std::size_t RecordRows::GetStoredTextSize(int row) const
{
    if (!IsRecordRow(row))
        return 0;
    const RecordRow& stored = m_rows[static_cast<std::size_t>(row)];
    // A colour row reads back without a text (its colour is its value).
    return m_keptAsLoaded || !IsColorKind(RowKind(stored)) ? stored.record.text.size() : 0;
}

void RecordRows::ReplaceRecord(int row, const CRealPixRecord& record)
{
    if (!IsRecordRow(row))
        return;
    m_keptAsLoaded = false;
    RecordRow& target = m_rows[static_cast<std::size_t>(row)];
    m_durationSum -= target.durationMs;
    target = MakeRow(record, DefaultStamp());
    m_durationSum += target.durationMs;
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

bool RecordRows::ClipToRecords(int& first, int& count) const
{
    const int records = GetRecordCount();
    if (first < 0 || first >= records || count <= 0)
        return false;
    count = std::min(count, records - first);
    return true;
}

void RecordRows::RemoveRows(int first, int count)
{
    if (!ClipToRecords(first, count))
        return;
    const int last = first + count - 1;
    m_keptAsLoaded = false;
    Notify([first, last](RecordRowsObserver& o) { o.RowsAboutToBeRemoved(first, last); });
    m_durationSum -= SumDurations(first, first + count);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    Notify([first, last](RecordRowsObserver& o) { o.RowsRemoved(first, last); });
    // The row that moved into first is current, even when the index stayed.
    m_current = -1;
    ChangeCurrent(first);
}

int RecordRows::MoveRows(int first, int count, int to)
{
    if (!ClipToRecords(first, count))
        return -1;
    to = std::clamp(to, 0, GetRowCount() - 1);
    const int last = first + count - 1;
    // Rows moved to above themselves or above the row below them stay.
    const int target = to > last ? to - count : std::min(to, first);
    if (target != first) {
        m_keptAsLoaded = false;
        Notify([first, last, to](RecordRowsObserver& o) { o.RowsAboutToBeMoved(first, last, to); });
        const auto begin = m_rows.begin();
        if (to < first)
            std::rotate(begin + to, begin + first, begin + last + 1);
        else
            std::rotate(begin + first, begin + last + 1, begin + to);
        Notify([first, last, to](RecordRowsObserver& o) { o.RowsMoved(first, last, to); });
    }
    ChangeCurrent(target);
    return target;
}

int RecordRows::CopyRows(int first, int count, int to)
{
    const std::vector<CRealPixRecord> copies = GetRecords(first, count);
    return copies.empty() ? -1 : InsertRecords(to, copies);
}

void RecordRows::InsertEndMark()
{
    if (!m_rows.empty())
        return; // there is only ever one end mark, and it is last
    Notify([](RecordRowsObserver& o) { o.RowsAboutToBeInserted(0, 0); });
    m_rows.push_back(EndMarkRow());
    Notify([](RecordRowsObserver& o) { o.RowsInserted(0, 0); });
    ChangeCurrent(0);
}

void RecordRows::DeleteRecord()
{
    if (!IsRecordRow(m_current))
        return;
    RemoveRows(m_current, 1);
    MarkModified();
}

void RecordRows::DeleteAll()
{
    if (GetRowCount() < 2)
        return;
    ResetToEndMark();
    MarkModified();
}

void RecordRows::MarkModified()
{
    Notify([](RecordRowsObserver& o) { o.DocumentModified(); });
}

void RecordRows::ShowRecords(std::vector<CRealPixRecord> records)
{
    Notify([](RecordRowsObserver& o) { o.RowsAboutToBeReset(); });
    m_rows.clear();
    m_rows.reserve(records.size() + 1);
    const TimeValue never = DefaultStamp();
    for (CRealPixRecord& record : records)
        m_rows.push_back(MakeLoadedRow(std::move(record), never));
    m_rows.push_back(EndMarkRow());
    m_durationSum = SumDurations(0, GetRowCount());
    m_current = -1; // every row is new, so row 0 is reported as current whatever it was
    Notify([](RecordRowsObserver& o) { o.RowsReset(); });
    m_keptAsLoaded = true;
    ChangeCurrent(0);
    MarkModified();
}

void RecordRows::Clear()
{
    ResetToEndMark();
}

void RecordRows::ResetToEndMark()
{
    m_keptAsLoaded = false;
    Notify([](RecordRowsObserver& o) { o.RowsAboutToBeReset(); });
    m_rows.clear();
    m_current = -1;
    m_rows.push_back(EndMarkRow());
    m_durationSum = 0;
    Notify([](RecordRowsObserver& o) { o.RowsReset(); });
    ChangeCurrent(0);
}

void RecordRows::AddObserver(RecordRowsObserver* observer)
{
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void RecordRows::RemoveObserver(RecordRowsObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void RecordRows::ChangeCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    Notify([row](RecordRowsObserver& o) { o.CurrentRowChanged(row); });
}
