/*
 * Builds documents and images whose small size hides large claims: many entries that share the
 * same bytes, or lengths far beyond the data present. For documents, a record array goes into
 * Contents and a summary into PropertySet, and Document stores them as streams of one compound
 * file. The image builders put their bytes together directly. Sizes and offsets are computed by
 * hand, so a change to the fields must change them too.
 */
#include "support/HostileFiles.h"

#include "base/Version.h"
#include "model/Archive.h"
#include "model/CompoundFileWriter.h"
#include "model/RealPixRecord.h"
#include "model/RecordArray.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

#include <fstream>
#include <iterator>

namespace HostileFiles {

namespace {

// Low byte first: 0x1234 is stored as 34 12. The casts drop the bits above the sixteenth.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The archive stream of a document with the given record array bytes.
std::vector<std::uint8_t> Contents(const std::vector<std::uint8_t>& recordArray)
{
    CArchive ar;
    // Version and name are the program's own and the other fields are zero or empty, so only the
    // record array varies between documents.
    ar.WriteU32(GetProgramVersionNumber());
    ar.WriteString(kApplicationName);
    for (int field = 0; field < 4; ++field)
        ar.WriteI32(0);
    ar.WriteString("");
    ar.WriteBytes(recordArray);
    for (int text = 0; text < 3; ++text)
        ar.WriteString("");
    return ar.GetStoredData();
}

// An ordinary array of one picture, stored by the program's own code, for documents in which only
// the summary is unusual.
std::vector<std::uint8_t> OneRecordArray()
{
    CArchive ar;
    std::vector<CRealPixRecord> records(1);
    records[0].kind = RecordKind::JpegPicture;
    records[0].duration = 1000;
    records[0].text = "/p/a.jpg";
    StoreRecordArray(ar, records);
    return ar.GetStoredData();
}

std::vector<std::uint8_t> Document(const std::vector<std::uint8_t>& contents, const std::vector<std::uint8_t>& summary)
{
    CompoundFileWriter writer;
    writer.AddStream(CSlidewrightDoc::kContentsStream, contents);
    // An empty summary leaves the stream out altogether instead of adding one without bytes.
    if (!summary.empty())
        writer.AddStream(CSummaryInfo::kSummaryStream, summary);
    return writer.Build();
}

// A property set of one summary section, listed `sections` times: the
// table's (id, offset) pairs followed by the value bytes; offsets count from
// the section's start.
std::vector<std::uint8_t> PropertySet(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& table,
                                      const std::vector<std::uint8_t>& values, int sections = 1)
{
    std::vector<std::uint8_t> out;
    Put16(out, 0xFFFE);
    Put16(out, 0);
    Put32(out, 0);
    out.insert(out.end(), 16, 0);
    Put32(out, static_cast<std::uint32_t>(sections));
    // The header above takes 28 bytes and each list entry 20: a format id of 16 and an offset of
    // 4. One section thus starts at 48, three at 88. All entries get this same start, so one
    // section stands for many.
    const std::uint32_t start = 28 + 20 * static_cast<std::uint32_t>(sections);
    for (int i = 0; i < sections; ++i) {
        out.insert(out.end(), CSummaryInfo::kSummaryFormatId.begin(), CSummaryInfo::kSummaryFormatId.end());
        Put32(out, start);
    }
    // The size counts itself and the entry count (8 bytes), 8 bytes per pair, and the values: two
    // pairs and 12 value bytes make 36.
    const std::size_t sectionSize = 8 + 8 * table.size() + values.size();
    Put32(out, static_cast<std::uint32_t>(sectionSize));
    Put32(out, static_cast<std::uint32_t>(table.size()));
    for (const auto& [id, offset] : table) {
        Put32(out, id);
        Put32(out, offset);
    }
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

} // namespace

// Each table entry has id 0, the dictionary, and the same offset. A reader that follows them all
// parses entries times names: 1000 of each make a million names from a small file.
std::vector<std::uint8_t> RepeatedDictionary(int entries, int names)
{
    std::vector<std::uint8_t> dictionary;
    Put32(dictionary, static_cast<std::uint32_t>(names));
    for (int i = 0; i < names; ++i) {
        // Ids 0 and 1 are reserved for the dictionary and the code page, so names start at 2. The
        // length of 4 includes the closing zero.
        Put32(dictionary, static_cast<std::uint32_t>(i + 2));
        Put32(dictionary, 4);
        dictionary.insert(dictionary.end(), {'n', 'a', 'm', 0});
    }
    // Offset of the first value byte, just behind the table: with 3 entries, 8 + 24 = 32.
    const std::uint32_t at = 8 + 8 * static_cast<std::uint32_t>(entries);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> table(static_cast<std::size_t>(entries), {0, at});
    return Document(Contents(OneRecordArray()), PropertySet(table, dictionary));
}

// The text is stored once, but all entries of all listed sections lead to it. With 100 entries,
// 1000 text bytes and 2 sections, a reader that copies it each time makes 200000 bytes from a
// summary of under 2000.
std::vector<std::uint8_t> SharedText(int entries, int textBytes, int sections)
{
    std::vector<std::uint8_t> text;
    Put32(text, 30); // a string of 8-bit characters
    Put32(text, static_cast<std::uint32_t>(textBytes));
    // textBytes includes the closing zero and must be at least 1; with 0 this count would wrap to
    // a huge one.
    text.insert(text.end(), static_cast<std::size_t>(textBytes - 1), 'x');
    text.push_back(0);
    const std::uint32_t at = 8 + 8 * static_cast<std::uint32_t>(entries);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;
    for (int i = 0; i < entries; ++i)
        table.emplace_back(static_cast<std::uint32_t>(i + 2), at);
    return Document(Contents(OneRecordArray()), PropertySet(table, text, sections));
}

// One full record followed by 16-bit references to it, so each further two bytes of file stand for
// a whole record.
std::vector<std::uint8_t> RecordReferences(int references)
{
    CArchive ar;
    // 0xFFFF announces that the count follows in 32 bits. It includes the full record: 3
    // references give 4.
    ar.WriteU16(0xFFFF);
    ar.WriteU32(static_cast<std::uint32_t>(references + 1));
    CRealPixRecord record;
    record.kind = RecordKind::FirstPaletteColor;
    record.StoreWithClassHeader(ar);
    // Index 1 is the class, 2 the record.
    for (int i = 0; i < references; ++i)
        ar.WriteU16(2);
    return Document(Contents(ar.GetStoredData()), {});
}

// The chunk after the header claims 0x7FFFFFF0 bytes, but only 108 follow: "Comment", a zero and
// 100 letters. The file ends there, without a checksum or an end chunk. chunkType should have four
// characters, the size of a PNG chunk type.
std::vector<std::uint8_t> PngWithHugeChunk(const std::string& chunkType)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // PNG numbers have the high byte first, so Put32 would not do.
    const auto putBig32 = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    // IHDR: 10 x 7, 8-bit RGB; its CRC is that of these exact bytes.
    putBig32(13);
    // The length of 13 leaves out the four type letters, while the CRC covers them and the data. A
    // change to any of these bytes needs a new CRC.
    png.insert(png.end(), {'I', 'H', 'D', 'R', 0, 0, 0, 10, 0, 0, 0, 7, 8, 2, 0, 0, 0});
    putBig32(0xBECE4B34u);
    putBig32(0x7FFFFFF0u);
    png.insert(png.end(), chunkType.begin(), chunkType.end());
    const std::string start = "Comment";
    png.insert(png.end(), start.begin(), start.end());
    png.push_back(0);
    png.insert(png.end(), 100, 'x');
    return png;
}

// The pixel data is pixelBytes zeros whatever the size claims. A 10 x 7 picture would need 224:
// rows of 30 bytes padded to 32, seven times.
std::vector<std::uint8_t> BitmapHeaderOnly(std::int32_t width, std::int32_t height, int pixelBytes)
{
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    // 54 is the file header of 14 bytes and the information header of 40; pixels begin there.
    Put32(bmp, static_cast<std::uint32_t>(54 + pixelBytes));
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, static_cast<std::uint32_t>(width));
    Put32(bmp, static_cast<std::uint32_t>(height));
    Put16(bmp, 1);
    Put16(bmp, 24);
    for (int field = 0; field < 6; ++field)
        Put32(bmp, 0);
    bmp.insert(bmp.end(), static_cast<std::size_t>(pixelBytes), 0);
    return bmp;
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

} // namespace HostileFiles
