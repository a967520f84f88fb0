/*
 * Turns short record lists into rows, runs the script writer over them in memory and cuts the
 * output into lines for comparison. The usual path is MakeRows and MakeDocument, then RunScript,
 * then SplitCrLf, with Comment giving the comment lines to expect.
 */
#pragma once

// Builders shared by the script tests: record rows from a compact list,
// a document, and the script text a run writes.

#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "script/PictureList.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The constructor converts implicitly and has defaults, so a test can write {FirstPaletteColor} or
// {CrossFade, 8000} within a list.
struct TestRecord {
    TestRecord(int kind_, int duration_ = 10000, std::string text_ = "", ColorValue color_ = 0)
        : kind(kind_), duration(duration_), text(std::move(text_)), color(color_)
    {
    }
    int kind;
    int duration;
    std::string text; // picture path or the effect's link
    ColorValue color; // the custom colour's value
};

// The kind decides where the text goes: a picture's path, an effect's link, or nowhere for a
// colour. Fields that don't apply get kNoColor or an empty string.
inline void AddRecord(RecordRows& rows, const TestRecord& record)
{
    if (IsPictureKind(record.kind)) {
        rows.InsertRecordRow(record.kind, record.duration, record.text, kNoColor, "", DefaultStamp(), -1);
    } else if (IsColorKind(record.kind)) {
        // A palette kind's distance from FirstPaletteColor is its index among the named colours,
        // so the first has index 0. The record's own colour counts for CustomColor alone.
        const ColorValue value = record.kind == RecordKind::CustomColor
                                     ? record.color
                                     : GetNamedColor(record.kind - RecordKind::FirstPaletteColor).value;
        rows.InsertRecordRow(record.kind, record.duration, "", value, "", DefaultStamp(), -1);
    } else {
        rows.InsertRecordRow(record.kind, record.duration, "", kNoColor, record.text, DefaultStamp(), -1);
    }
}

inline RecordRows MakeRows(const std::vector<TestRecord>& records)
{
    RecordRows rows;
    for (const TestRecord& record : records)
        AddRecord(rows, record);
    return rows;
}

inline ScriptDocument MakeDocument(int width = 320, int height = 240)
{
    ScriptDocument document;
    document.pathName = "/srv/work/demo.rps";
    document.title = "demo";
    document.player.width = width;
    document.player.height = height;
    document.player.background = 0;
    return document;
}

inline ScriptSettings QuietSettings()
{
    ScriptSettings settings;
    settings.verbose = 0;
    return settings;
}

// Returns the script text; the writer's own result string goes to counts when the caller passes
// one.
inline std::string RunScript(const RecordRows& rows, const ScriptDocument& document, const ScriptSettings& settings,
                             PublishMode mode = PublishMode::Local, std::string* counts = nullptr)
{
    const PictureList pictures = CollectPictures(rows);
    std::ostringstream out;
    const std::string result = WriteScript(out, rows, document, pictures, "demo.rp", mode, settings);
    if (counts)
        *counts = result;
    return out.str();
}

// The expected comment line, written out independently of the writer.
inline std::string Comment(const std::string& indent, std::string text)
{
    // Cutting at 68 and padding to 72 leaves at least four spaces before the closing mark. A text
    // of 34 characters gets 38 spaces, and the line is 81 characters long without indent and line
    // end.
    if (text.size() > 68)
        text.resize(68);
    text.resize(72, ' ');
    return indent + "<!-- " + text + " -->\r\n";
}

// Text after the last CR LF is kept but marked, so "a\r\nb" gives "a" and "b<no line end>" and a
// missing line end shows up in a comparison. Empty text gives no lines, and a lone line feed does
// not split.
inline std::vector<std::string> SplitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    if (from < text.size())
        lines.push_back(text.substr(from) + "<no line end>");
    return lines;
}
