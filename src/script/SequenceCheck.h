#pragma once

#include "script/ScriptReport.h"
#include "script/SequenceStep.h"

#include <string>
#include <vector>

// The sequence check over a whole presentation: the script writer and the
// record list both ask it, so the list marks exactly the records the script
// reports. kinds are the records' kinds in order, without the end mark.
std::vector<SequenceStep> CheckSequence(const std::vector<int>& kinds);

// One record's finding, for a reader that shows it (message 0: nothing).
struct SequenceFinding {
    int message = 0;
    ReportClass reportClass = ReportClass::Warning;
    bool IsReported() const { return message != 0; }
    // The report's text, as the script's verbose comment holds it.
    std::string Text() const { return GetScriptMessage(message); }
};

std::vector<SequenceFinding> FindSequenceFaults(const std::vector<int>& kinds);
