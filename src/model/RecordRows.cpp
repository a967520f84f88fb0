#include "model/RecordRows.h"

#include "model/RecordKind.h"
#include "model/RecordRowsObserver.h"
#include "model/TimeValues.h"

#include <algorithm>
#include <limits>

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
    row.type = IsRecordKind(kind) ? GetKindLabel(kind) : kUnknownLabel;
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
    row.type = GetKindLabel(RecordKind::EndMark);
    row.image = RecordKind::EndMark;
    return row;
}

} // namespace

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
    return static_cast<int>((GetRow(row).data >> kKindShift) & kKindMask);
}

int RecordRows::GetRowDuration(int row) const
{
    return IsRow(row) ? GetRow(row).durationMs : 0;
}

std::string RecordRows::GetRowReference(int row) const
{
    return GetRow(row).reference;
}

std::string RecordRows::GetRowLink(int row) const
{
    return GetRow(row).link;
}

ColorValue RecordRows::GetRowValue(int row) const
{
    return IsRow(row) ? static_cast<ColorValue>(GetRow(row).data & kValueMask) : kNoColor;
}

std::uint32_t RecordRows::GetRowStamp(int row) const
{
    return GetRow(row).data & kValueMask;
}

void RecordRows::SetRowKind(int row, int kind)
{
    if (!IsRow(row))
        return;
    ApplyKind(m_rows[static_cast<std::size_t>(row)], kind);
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
    ChangeCurrent(row);
}

void RecordRows::SetRowValue(int row, std::uint32_t value)
{
    if (!IsRow(row))
        return;
    RecordRow& target = m_rows[static_cast<std::size_t>(row)];
    target.data = (target.data & ~kValueMask) | (value & kValueMask);
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

void RecordRows::SetRowColor(int row, ColorValue color)
{
    if (!IsRow(row))
        return;
    RecordRow& target = m_rows[static_cast<std::size_t>(row)];
    target.data = (target.data & ~kValueMask) | (static_cast<std::uint32_t>(color) & kValueMask);
    target.reference = FormatColorText(color);
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

void RecordRows::SetRowReference(int row, const std::string& text)
{
    if (!IsRow(row))
        return;
    m_rows[static_cast<std::size_t>(row)].reference = text;
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

void RecordRows::SetRowLink(int row, const std::string& text)
{
    if (!IsRow(row))
        return;
    m_rows[static_cast<std::size_t>(row)].link = text;
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

void RecordRows::SetRowDuration(int row, int ms)
{
    if (!IsRow(row))
        return;
    SetDurationText(m_rows[static_cast<std::size_t>(row)], ms);
    Notify([row](RecordRowsObserver& o) { o.RowChanged(row); });
}

int RecordRows::GetTotalDuration() const
{
    return GetStartTime(GetRowCount() - 1);
}

int RecordRows::GetStartTime(int row) const
{
    // Summed wide: a damaged file's durations must not overflow the sum.
    long long sum = 0;
    const int end = std::min(row, GetRowCount());
    for (int i = 0; i < end; ++i)
        sum += m_rows[static_cast<std::size_t>(i)].durationMs;
    return ClampToInt(sum);
}

int RecordRows::InsertPosition(int position) const
{
    if (position < 0)
        position = m_current >= 0 ? m_current : 0;
    // Records always go above the end mark.
    return std::clamp(position, 0, std::max(GetRowCount() - 1, 0));
}

int RecordRows::InsertRow(int kind, int duration, const std::string& reference, ColorValue value,
                          const std::string& link, TimeValue stamp, TimeValue never, int position)
{
    position = InsertPosition(position);
    RecordRow row;
    row.data = 0;
    ApplyKind(row, kind);
    if (IsColorKind(kind)) {
        row.data |= static_cast<std::uint32_t>(value) & kValueMask;
        row.reference = FormatColorText(value);
    } else {
        if (IsPictureKind(kind) && stamp != never)
            row.data |= PackStamp(stamp) & kValueMask;
        else if (!IsRecordKind(kind))
            row.data |= static_cast<std::uint32_t>(value) & kValueMask; // an unknown kind keeps its value
        row.reference = reference;
    }
    SetDurationText(row, duration);
    row.link = link;
    m_rows.insert(m_rows.begin() + position, std::move(row));
    return position;
}

int RecordRows::InsertRecordRow(int kind, int duration, const std::string& reference, ColorValue value,
                                const std::string& link, TimeValue stamp, int position)
{
    const int row = InsertPosition(position);
    Notify([row](RecordRowsObserver& o) { o.RowsAboutToBeInserted(row, row); });
    InsertRow(kind, duration, reference, value, link, stamp, DefaultStamp(), row);
    Notify([row](RecordRowsObserver& o) { o.RowsInserted(row, row); });
    // The row that was at the insert position moved down and is current.
    ChangeCurrent(row + 1);
    MarkModified();
    return row;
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
    const int row = m_current;
    if (!IsRow(row) || row == GetRowCount() - 1)
        return;
    Notify([row](RecordRowsObserver& o) { o.RowsAboutToBeRemoved(row, row); });
    m_rows.erase(m_rows.begin() + row);
    Notify([row](RecordRowsObserver& o) { o.RowsRemoved(row, row); });
    // The row that moved into the index is current now; the index is the same.
    Notify([row](RecordRowsObserver& o) { o.CurrentRowChanged(row); });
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

std::vector<CRealPixRecord> RecordRows::CollectRecords() const
{
    // Copies of one record: each new record would otherwise make the default stamp anew.
    std::vector<CRealPixRecord> records(static_cast<std::size_t>(std::max(GetRecordCount(), 0)), CRealPixRecord{});
    for (int i = 0; i < GetRecordCount(); ++i) {
        CRealPixRecord& record = records[static_cast<std::size_t>(i)];
        record.duration = GetRowDuration(i);
        record.kind = GetRowKind(i);
        if (IsPictureKind(record.kind)) {
            record.text = GetRowReference(i);
            const std::uint32_t packed = GetRowStamp(i);
            if (packed != 0)
                record.stamp = UnpackStamp(packed);
        } else {
            record.text = GetRowLink(i);
        }
        record.value = GetRowValue(i);
    }
    return records;
}

void RecordRows::ShowRecords(const std::vector<CRealPixRecord>& records)
{
    Notify([](RecordRowsObserver& o) { o.RowsAboutToBeReset(); });
    m_rows.clear();
    m_rows.reserve(records.size() + 1);
    m_rows.push_back(EndMarkRow());
    const TimeValue never = DefaultStamp();
    for (const CRealPixRecord& r : records) {
        const int end = GetRowCount() - 1; // each record goes directly above the end mark
        if (IsColorKind(r.kind))
            InsertRow(r.kind, r.duration, r.text, r.value, "", never, never, end);
        else if (IsPictureKind(r.kind))
            InsertRow(r.kind, r.duration, r.text, kNoColor, "", r.stamp, never, end);
        else if (IsRecordKind(r.kind))
            InsertRow(r.kind, r.duration, "", kNoColor, r.text, never, never, end);
        else
            InsertRow(r.kind, r.duration, "", r.value, r.text, never, never, end);
    }
    m_current = -1; // every row is new, so row 0 is reported as current whatever it was
    Notify([](RecordRowsObserver& o) { o.RowsReset(); });
    ChangeCurrent(0);
    MarkModified();
}

void RecordRows::Clear()
{
    ResetToEndMark();
}

void RecordRows::ResetToEndMark()
{
    Notify([](RecordRowsObserver& o) { o.RowsAboutToBeReset(); });
    m_rows.clear();
    m_current = -1;
    m_rows.push_back(EndMarkRow());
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
