#pragma once

#include "model/PropSet.h"

#include <cstdint>
#include <optional>
#include <string>

class CompoundFileReader;
class CompoundFileWriter;

// Property identifiers of the two summary sections.
namespace SummaryProperty {
constexpr std::uint32_t CodePage = 1;
constexpr std::uint32_t Title = 2;
constexpr std::uint32_t Subject = 3;
constexpr std::uint32_t Author = 4;
constexpr std::uint32_t Keywords = 5;
constexpr std::uint32_t Comments = 6;
constexpr std::uint32_t LastSavedBy = 8;
constexpr std::uint32_t Revision = 9;
constexpr std::uint32_t EditingTime = 10;
constexpr std::uint32_t LastPrinted = 11;
constexpr std::uint32_t Created = 12;
constexpr std::uint32_t LastSaved = 13;
constexpr std::uint32_t Application = 18;
constexpr std::uint32_t PictureCount = 7; // document summary: the slide count
} // namespace SummaryProperty

// The standard summary information of a document: the summary set and the
// document summary set, one section each, and the start of the editing timer.
// Times are FILETIME values (100 ns since 1601 UTC).
class CSummaryInfo {
public:
    static constexpr const char* kSummaryStream = "\x05SummaryInformation";
    static constexpr const char* kDocSummaryStream = "\x05"
                                                     "DocumentSummaryInformation";
    static const FormatId kSummaryFormatId;
    static const FormatId kDocSummaryFormatId;
    // The code page the sections declare: UTF-8 here, the ANSI code page on Windows.
    static std::int16_t SystemCodePage();

    // A fresh object: both sets with their properties in the order written.
    CSummaryInfo();

    std::string GetTitle() const { return GetText(SummaryProperty::Title); }
    std::string GetSubject() const { return GetText(SummaryProperty::Subject); }
    std::string GetAuthor() const { return GetText(SummaryProperty::Author); }
    std::string GetKeywords() const { return GetText(SummaryProperty::Keywords); }
    std::string GetComments() const { return GetText(SummaryProperty::Comments); }
    std::string GetLastSavedBy() const { return GetText(SummaryProperty::LastSavedBy); }
    std::string GetAppName() const { return GetText(SummaryProperty::Application); }
    std::string GetRevision() const { return GetText(SummaryProperty::Revision); }
    void SetTitle(const std::string& text) { SetText(SummaryProperty::Title, text); }
    void SetSubject(const std::string& text) { SetText(SummaryProperty::Subject, text); }
    void SetAuthor(const std::string& text) { SetText(SummaryProperty::Author, text); }
    void SetKeywords(const std::string& text) { SetText(SummaryProperty::Keywords, text); }
    void SetComments(const std::string& text) { SetText(SummaryProperty::Comments, text); }
    void SetLastSavedBy(const std::string& text) { SetText(SummaryProperty::LastSavedBy, text); }
    void SetAppName(const std::string& text) { SetText(SummaryProperty::Application, text); }
    void SetRevision(const std::string& text) { SetText(SummaryProperty::Revision, text); }

    // The revision read as "%lu" (0 when it is no number) plus one.
    void IncrementRevision();

    void StartEditingTimer();
    // Adds the time since the timer started to the total editing time.
    void AddRunningTime();
    // Total editing time including the running time, in whole minutes.
    std::uint64_t GetEditingMinutes() const;
    std::string GetEditingMinutesText() const; // "%lu min"
    void SetEditingTime(std::int64_t duration);

    void SetCreationTimeNow();
    void SetLastSavedTimeNow();
    void SetLastPrinted(std::int64_t fileTime);
    void SetCreationTime(std::int64_t fileTime);
    // The user's local date and time; empty for zero or an absent property.
    std::string GetCreationDateText() const { return DateText(SummaryProperty::Created); }
    std::string GetLastSavedDateText() const { return DateText(SummaryProperty::LastSaved); }
    std::string GetLastPrintedDateText() const { return DateText(SummaryProperty::LastPrinted); }

    void SetPictureCount(std::uint32_t count);
    std::string GetPictureCountText() const; // "%lu", empty when absent

    // The sections, for readers that need every property as stored.
    const CPropSection& GetSummarySection() const { return *m_summary.FindSection(kSummaryFormatId); }
    const CPropSection& GetDocSummarySection() const { return *m_docSummary.FindSection(kDocSummaryFormatId); }

    // Writes both streams (replacing earlier ones in the writer).
    void Write(CompoundFileWriter& writer);
    // Reads both streams; a set whose stream is missing, damaged or lacks its
    // section keeps the values it had.
    void Read(const CompoundFileReader& reader);

private:
    std::string GetText(std::uint32_t id) const;
    void SetText(std::uint32_t id, const std::string& text);
    std::string DateText(std::uint32_t id) const;
    std::uint64_t TotalEditingTime() const;
    CPropSection& Summary() { return *m_summary.FindSection(kSummaryFormatId); }
    CPropSection& DocSummary() { return *m_docSummary.FindSection(kDocSummaryFormatId); }

    CPropSet m_summary;
    CPropSet m_docSummary;
    std::int64_t m_timerStart = 0;
};
