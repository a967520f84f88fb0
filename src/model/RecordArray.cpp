#include "model/RecordArray.h"

#include "base/Format.h"
#include "model/Archive.h"
#include "model/RecordLimits.h"

#include <cstring>
#include <variant>

namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::size_t kMaxReferences = 4096;

// What a load index names: the record class with its schema, or a record.
struct ClassEntry {
    unsigned schema;
};
using LoadEntry = std::variant<std::monostate, ClassEntry, std::size_t>;

// What one array load has read so far.
struct LoadState {
    std::vector<LoadEntry> loaded = std::vector<LoadEntry>(1); // index 0 is the null object
    std::vector<CRealPixRecord> records;
    // Text bytes that copies of earlier records may still take: a reference
    // costs two bytes, so without a bound a long text referred to again and
    // again would ask for far more memory than the archive holds.
    std::size_t copyBudget = 0;
    // A reference costs two bytes but copies a whole record: their number
    // is capped, as the program never writes one.
    std::size_t references = 0;
};

void ReadClassName(CArchive& ar)
{
    const std::uint16_t length = ar.ReadU16();
    std::string name;
    for (std::uint16_t i = 0; i < length; ++i)
        name += static_cast<char>(ar.ReadU8());
    if (name != CRealPixRecord::kClassName)
        throw CArchiveException(Format("The archive holds an object of the unknown class '%s'.", name.c_str()));
}

// Reads one entry of the array; appends a record to records unless the entry is null.
void ReadEntry(CArchive& ar, LoadState& state)
{
    std::vector<LoadEntry>& loaded = state.loaded;
    std::vector<CRealPixRecord>& records = state.records;
    const std::uint16_t tag = ar.ReadU16();
    std::uint32_t objectTag;
    if (tag == kBigObjectTag)
        objectTag = ar.ReadU32();
    else
        objectTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    unsigned schema = 0;
    if (tag == kNewClassTag) {
        schema = ar.ReadU16();
        ReadClassName(ar);
        loaded.emplace_back(ClassEntry{schema});
    } else if (objectTag & kBigClassTag) {
        const std::uint32_t index = objectTag & ~kBigClassTag;
        if (index >= loaded.size() || !std::holds_alternative<ClassEntry>(loaded[index]))
            throw CArchiveException(Format("The archive refers to the unknown class %u.", index));
        schema = std::get<ClassEntry>(loaded[index]).schema;
    } else if (objectTag == kNullTag) {
        return;
    } else {
        if (objectTag >= loaded.size() || !std::holds_alternative<std::size_t>(loaded[objectTag]))
            throw CArchiveException(Format("The archive refers to the unknown object %u.", objectTag));
        if (++state.references > kMaxReferences)
            throw InputLimitError(
                Format("The archive refers back to earlier records more than %zu times.", kMaxReferences));
        const CRealPixRecord& original = records[std::get<std::size_t>(loaded[objectTag])];
        if (original.text.size() > state.copyBudget)
            throw CArchiveException(
                Format("The archive refers to the object %u more often than its size allows.", objectTag));
        state.copyBudget -= original.text.size();
        records.push_back(original);
        return;
    }
    ar.SetObjectSchema(schema);
    CRealPixRecord record;
    record.Load(ar);
    if (Result within = CheckRecordLimits(record); !within)
        throw InputLimitError(Format("record %zu holds %s.", records.size() + 1, within.GetMessage().c_str()));
    loaded.emplace_back(records.size());
    records.push_back(std::move(record));
}

} // namespace

void StoreRecordArray(CArchive& ar, const std::vector<CRealPixRecord>& records)
{
    StoreRecordArray(ar, records.size(),
                     [&records](std::size_t i, CRealPixRecord&) -> const CRealPixRecord& { return records[i]; });
}

void StoreRecordArray(CArchive& ar, std::size_t count,
                      const std::function<const CRealPixRecord&(std::size_t, CRealPixRecord& scratch)>& recordAt)
{
    if (count < 0xFFFF) {
        ar.WriteU16(static_cast<std::uint16_t>(count));
    } else {
        ar.WriteU16(0xFFFF);
        ar.WriteU32(static_cast<std::uint32_t>(count));
    }
    CRealPixRecord scratch;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0) {
            recordAt(i, scratch).StoreWithClassHeader(ar);
        } else {
            ar.WriteU16(kClassTag | 1); // the record class is index 1 of the archive
            recordAt(i, scratch).Store(ar);
        }
    }
}

std::vector<CRealPixRecord> LoadRecordArray(CArchive& ar)
{
    std::uint32_t count = ar.ReadU16();
    if (count == 0xFFFF)
        count = ar.ReadU32();
    // Classes and records share the numbers after the null object's 0.
    LoadState state;
    state.copyBudget = ar.GetPosition() + ar.GetRemaining();
    // No reserve from the count: every entry takes at least two bytes, so the
    // loop ends with the data however large the count claims to be.
    for (std::uint32_t i = 0; i < count; ++i)
        ReadEntry(ar, state);
    return std::move(state.records);
}
