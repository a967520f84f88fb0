#pragma once

#include <string>

class CSummaryInfo;

// The five summary texts the Summary page edits, in the core's 8-bit text.
struct SummaryTexts {
    std::string title;
    std::string subject;
    std::string author;
    std::string comments;
    std::string keywords;

    bool operator==(const SummaryTexts&) const = default;
};

SummaryTexts ReadSummaryTexts(const CSummaryInfo& summary);
// Sets author, keywords, subject, comments and title, in this order.
void WriteSummaryTexts(CSummaryInfo& summary, const SummaryTexts& texts);
