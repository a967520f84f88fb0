/*
 * Holds a document's summary properties in two property sets and exchanges them with two streams
 * of a compound file. The constructor gives each set one section of defaults, and the getters here
 * fall back to an empty text or 0, since a set read from a file may lack a property. Editing time
 * is a stored total plus the time since StartEditingTimer, so the timer has to be started before
 * the total is asked for and restarted after AddRunningTime.
 */
#include "model/SummaryInfo.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/LocalTime.h"
#include "model/CompoundFileReader.h"
#include "model/CompoundFileWriter.h"

#include <cstdio>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace SummaryProperty;

// The constructor labels its sections with these identifiers and Read finds them by the same
// bytes; a changed byte would make it pass over the sections of existing files.
const FormatId CSummaryInfo::kSummaryFormatId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                                 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
const FormatId CSummaryInfo::kDocSummaryFormatId = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                                    0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

namespace {

// A file time counts steps of 100 ns: 10,000,000 a second, times 60.
constexpr std::int64_t kTicksPerMinute = 600000000LL;

} // namespace

// The property is a signed 16-bit value, so a code page above 32767 is stored as a negative number
// with the same bits: 65001 becomes -535.
std::int16_t CSummaryInfo::SystemCodePage()
{
#ifdef _WIN32
    return static_cast<std::int16_t>(GetACP() & 0xFFFF);
#else
    // Our 8-bit texts are the locale's multibyte form: UTF-8.
    return static_cast<std::int16_t>(65001);
#endif
}

CSummaryInfo::CSummaryInfo() : m_summary(kSummaryFormatId), m_docSummary(FormatId{})
{
    CPropSection summary(kSummaryFormatId);
    summary.SetI2(CodePage, SystemCodePage());
    for (std::uint32_t id : {Title, Subject, Author, Keywords, Comments, LastSavedBy})
        summary.SetString(id, "");
    summary.SetString(Revision, "0");
    // Zero stands for "not set": DateText shows it as an empty text.
    for (std::uint32_t id : {EditingTime, LastPrinted, LastSaved, Created})
        summary.SetFileTime(id, 0);
    summary.SetString(Application, "");
    m_summary.AddSection(std::move(summary));

    CPropSection docSummary(kDocSummaryFormatId);
    docSummary.SetI2(CodePage, SystemCodePage());
    docSummary.SetI4(PictureCount, 0);
    m_docSummary.AddSection(std::move(docSummary));
}

std::string CSummaryInfo::GetText(std::uint32_t id) const
{
    return GetSummarySection().GetString(id).value_or("");
}

void CSummaryInfo::SetText(std::uint32_t id, const std::string& text)
{
    Summary().SetString(id, text);
}

void CSummaryInfo::IncrementRevision()
{
    unsigned long number = 0;
    // The revision is kept as text, and its leading number counts: "7" becomes "8", while "" or
    // "abc" counts as 0 and becomes "1". 4294967295 wraps to 0.
    if (std::sscanf(GetRevision().c_str(), "%lu", &number) != 1)
        number = 0;
    // The revision is a 32-bit number in the files of every platform.
    const auto next = static_cast<std::uint32_t>(number) + 1u;
    SetRevision(Format("%lu", static_cast<unsigned long>(next)));
}

void CSummaryInfo::StartEditingTimer()
{
    // Drops the time run so far unless AddRunningTime has stored it.
    m_timerStart = Clock::NowFileTime();
}

// The stored total plus the running time. A file time is an unsigned 64-bit
// count, and the total comes from the file: the sum wraps rather than overflows.
std::uint64_t CSummaryInfo::TotalEditingTime() const
{
    const auto total = static_cast<std::uint64_t>(GetSummarySection().GetFileTime(EditingTime).value_or(0));
    // If the clock was set back, the difference wraps and the sum comes out smaller: total 100,
    // start 50 and now 40 give 90.
    const auto running = static_cast<std::uint64_t>(Clock::NowFileTime()) - static_cast<std::uint64_t>(m_timerStart);
    return total + running;
}

void CSummaryInfo::AddRunningTime()
{
    // Does not restart the timer; a second call without StartEditingTimer adds the same stretch
    // twice.
    Summary().SetFileTime(EditingTime, static_cast<std::int64_t>(TotalEditingTime()));
}

std::uint64_t CSummaryInfo::GetEditingMinutes() const
{
    // Whole minutes, rounded down: 1,500,000,000 ticks are 2.5 minutes and give 2.
    return TotalEditingTime() / static_cast<std::uint64_t>(kTicksPerMinute);
}

std::string CSummaryInfo::GetEditingMinutesText() const
{
    return Format("%lu min", static_cast<unsigned long>(GetEditingMinutes()));
}

void CSummaryInfo::SetEditingTime(std::int64_t duration)
{
    Summary().SetFileTime(EditingTime, duration);
}

void CSummaryInfo::SetCreationTimeNow()
{
    Summary().SetFileTime(Created, Clock::NowFileTime());
}

void CSummaryInfo::SetLastSavedTimeNow()
{
    Summary().SetFileTime(LastSaved, Clock::NowFileTime());
}

void CSummaryInfo::SetLastPrinted(std::int64_t fileTime)
{
    Summary().SetFileTime(LastPrinted, fileTime);
}

void CSummaryInfo::SetCreationTime(std::int64_t fileTime)
{
    Summary().SetFileTime(Created, fileTime);
}

std::string CSummaryInfo::DateText(std::uint32_t id) const
{
    const std::int64_t fileTime = GetSummarySection().GetFileTime(id).value_or(0);
    if (fileTime == 0)
        return "";
    return FormatLocalDateTime(Clock::FromFileTime(fileTime));
}

void CSummaryInfo::SetPictureCount(std::uint32_t count)
{
    // Stored signed; GetPictureCountText casts back, so counts above 2147483647 survive.
    DocSummary().SetI4(PictureCount, static_cast<std::int32_t>(count));
}

std::string CSummaryInfo::GetPictureCountText() const
{
    const auto count = GetDocSummarySection().GetInteger(PictureCount);
    // A missing count shows as nothing, not as "0".
    if (!count)
        return "";
    return Format("%lu", static_cast<unsigned long>(static_cast<std::uint32_t>(*count)));
}

void CSummaryInfo::Write(CompoundFileWriter& writer)
{
    writer.AddStream(kSummaryStream, m_summary.Serialize());
    writer.AddStream(kDocSummaryStream, m_docSummary.Serialize());
}

void CSummaryInfo::Read(const CompoundFileReader& reader)
{
    // Parses into a local set and replaces target at the very end, so a stream that is missing,
    // damaged or without the wanted section leaves the values held before. A bad summary therefore
    // doesn't fail the load, and one set can be taken without the other. Other exceptions, such as
    // a lack of memory, pass through to the caller.
    auto readSet = [&reader](const char* stream, const FormatId& formatId, CPropSet& target) {
        // The header we write carries our class identifier whatever was read.
        try {
            if (!reader.HasStream(stream))
                return;
            const auto bytes = reader.ReadStream(stream);
            CPropSet set = CPropSet::Parse(bytes);
            if (set.FindSection(formatId) == nullptr)
                return;
            set.SetClassId(target.GetClassId());
            target = std::move(set);
        } catch (const CPropSetException&) {
        } catch (const CompoundFileError&) {
        }
    };
    readSet(kSummaryStream, kSummaryFormatId, m_summary);
    readSet(kDocSummaryStream, kDocSummaryFormatId, m_docSummary);
}
