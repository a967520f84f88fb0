/*
 * Turns a list of record kinds into one decision per record by showing each record to
 * DecideSequenceStep with its two neighbours. The fault list is derived from those same decisions.
 */
#include "script/SequenceCheck.h"

#include "model/RecordKind.h"
#include "model/RecordRows.h"

std::vector<SequenceStep> CheckSequence(const std::vector<int>& kinds)
{
    std::vector<SequenceStep> steps;
    steps.reserve(kinds.size());
    const std::size_t count = kinds.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int prev = i == 0 ? RecordRows::kNoRowKind : kinds[i - 1];
        const int next = i + 1 < count ? kinds[i + 1] : RecordKind::EndMark;
        steps.push_back(DecideSequenceStep(prev, kinds[i], next, i == 0));
    }
    return steps;
}

std::vector<SequenceFinding> FindSequenceFaults(const std::vector<int>& kinds)
{
    std::vector<SequenceFinding> findings;
    findings.reserve(kinds.size());
    // Records without a fault are kept too, so findings[i] belongs to kinds[i]; ask IsReported
    // before reading the class.
    for (const SequenceStep& step : CheckSequence(kinds))
        findings.push_back({step.message, step.countedAsError ? ReportClass::Error : ReportClass::Warning});
    return findings;
}
