#pragma once

#include <string>

// The faults the sequence check reports inside the script.
namespace ScriptMessage {
constexpr int FadeIn = 40000;
constexpr int FadeOut = 40001;
constexpr int CrossFade = 40002;
constexpr int Wipe = 40003;
constexpr int MissingEffect = 40004;
constexpr int PlayerDimensions = 40005;
constexpr int Animate = 40006;
} // namespace ScriptMessage

// The message's text (each fits one comment line); "" for an unknown number.
const char* GetScriptMessage(int number);

enum class ReportClass { Error, Warning };

// "\n" and a comment "Syntax error: " / "Syntax warning: ", followed by
// "<title>, record <n>" when recordNumber is not 0; with verbose, a second
// comment holding the message.
std::string FormatReportEntry(const std::string& ind1, bool verbose, const std::string& title, int recordNumber,
                              int message, ReportClass reportClass);

// "%d error(s), %d warning(s)".
std::string FormatCounts(int errors, int warnings);
