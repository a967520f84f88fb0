/*
 * Moves one record between memory and an archive, either as bare fields or behind a header that
 * names the class and its schema. Both header methods hand the fields on to Store and Load, so the
 * two layouts differ only in that prefix. Load asks the archive for the schema, which therefore
 * has to be set before the fields are read.
 */
#include "model/RealPixRecord.h"

#include "base/Format.h"
#include "model/Archive.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint16_t kNewClassTag = 0xFFFF;

// The archive keeps a stamp as 32-bit seconds; a stamp beyond that range is
// kept at its nearest end rather than wrapped to an unrelated time.
std::int32_t StampToArchive(TimeValue stamp)
{
    constexpr TimeValue low = std::numeric_limits<std::int32_t>::min();
    constexpr TimeValue high = std::numeric_limits<std::int32_t>::max();
    // For example 2147483648 is stored as 2147483647, where a plain cast would give -2147483648.
    return static_cast<std::int32_t>(std::clamp(stamp, low, high));
}

} // namespace

void CRealPixRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CRealPixRecord::Store(CArchive& ar) const
{
    // The fields carry no tags, so their order and widths must match Load exactly.
    ar.WriteI32(kind);
    ar.WriteI32(duration);
    ar.WriteString(text);
    ar.WriteI32(value);
    ar.WriteI32(StampToArchive(stamp));
}

void CRealPixRecord::Load(CArchive& ar)
{
    // Read into a copy so a truncated record leaves this one as it was.
    CRealPixRecord loaded;
    loaded.kind = ar.ReadI32();
    loaded.duration = ar.ReadI32();
    loaded.text = ar.ReadString();
    loaded.value = ar.ReadI32();
    // Under any other schema no stamp is read and loaded keeps its DefaultStamp(); reading one
    // anyway would consume bytes that follow the record.
    if (ar.GetObjectSchema() == kSchema)
        loaded.stamp = ar.ReadI32();
    *this = std::move(loaded);
}

void CRealPixRecord::StoreWithClassHeader(CArchive& ar) const
{
    const std::size_t nameLength = std::strlen(kClassName);
    ar.WriteU16(kNewClassTag);
    ar.WriteU16(static_cast<std::uint16_t>(kSchema));
    ar.WriteU16(static_cast<std::uint16_t>(nameLength));
    ar.WriteBytes({reinterpret_cast<const std::uint8_t*>(kClassName), nameLength});
    Store(ar);
}

CRealPixRecord CRealPixRecord::LoadWithClassHeader(CArchive& ar)
{
    const std::uint16_t tag = ar.ReadU16();
    if (tag != kNewClassTag)
        throw CArchiveException(Format("Expected a record class header, found the tag 0x%04X.", tag));
    const std::uint16_t schema = ar.ReadU16();
    const std::uint16_t nameLength = ar.ReadU16();
    // Tested before the name is read, so a wrong length is refused without first collecting up to
    // 65535 characters.
    if (nameLength != std::strlen(kClassName))
        throw CArchiveException(
            Format("Expected the class %s, found a class name of %u characters.", kClassName, nameLength));
    std::string name;
    for (std::uint16_t i = 0; i < nameLength; ++i)
        name += static_cast<char>(ar.ReadU8());
    if (name != kClassName)
        throw CArchiveException(Format("Expected the class %s, found %s.", kClassName, name.c_str()));
    // Must precede Load, which decides by this schema whether a stamp follows.
    ar.SetObjectSchema(schema);
    CRealPixRecord record;
    record.Load(ar);
    return record;
}

CRealPixRecord MakeRecord(int kind, int duration, std::string text, std::int32_t value)
{
    CRealPixRecord record;
    record.kind = kind;
    record.duration = duration;
    record.text = std::move(text);
    record.value = value;
    return record;
}
