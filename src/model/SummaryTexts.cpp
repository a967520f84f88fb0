/*
 * Copies the five editable texts between a CSummaryInfo and a plain SummaryTexts value.
 */
#include "model/SummaryTexts.h"

#include "model/SummaryInfo.h"

SummaryTexts ReadSummaryTexts(const CSummaryInfo& summary)
{
    // Filled by position: the order must match the struct's members, comments before keywords.
    return {summary.GetTitle(), summary.GetSubject(), summary.GetAuthor(), summary.GetComments(),
            summary.GetKeywords()};
}

void WriteSummaryTexts(CSummaryInfo& summary, const SummaryTexts& texts)
{
    summary.SetAuthor(texts.author);
    summary.SetKeywords(texts.keywords);
    summary.SetSubject(texts.subject);
    summary.SetComments(texts.comments);
    summary.SetTitle(texts.title);
}
