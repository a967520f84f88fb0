/*
 * Writes a complete RealPix script to a stream and returns its error and warning totals as text.
 * Write calls the Format methods in the order of the script and sends their text out with CR LF
 * line ends. The head sets the shared counters, the records raise them and the closing report
 * shows them, so that order must hold. Elements name pictures by their handles in the PictureList,
 * which must therefore hold the pictures of the rows being written.
 */
#include "script/ScriptWriter.h"

#include "base/Format.h"
#include "base/PercentEncoding.h"
#include "base/Version.h"
#include "model/Color.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeValues.h"
#include "pictures/PictureSize.h"
#include "script/PathText.h"
#include "script/PictureList.h"
#include "script/ScriptReport.h"
#include "script/ScriptText.h"
#include "script/SequenceCheck.h"

#include <algorithm>
#include <climits>
#include <ostream>
#include <vector>

namespace {

// PlayerDefaults starts from the same three figures; a change here does not reach those.
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 213;
constexpr int kDefaultBitrate = 40000;

int ClampToInt(long long value)
{
    // A sum of 3,000,000,000 comes out as 2,147,483,647; a plain cast would not keep its value.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string TrimLeft(const std::string& text)
{
    // Text of nothing but white space becomes empty, and the description block is then left out.
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The next position of one character at or after a point that only moves on.
struct NextChar {
    // Held by reference: the text must outlive this object and stay unchanged, or the remembered
    // position is wrong.
    const std::string& text;
    char c;
    std::size_t found = 0;
    bool searched = false;

    std::size_t From(std::size_t from)
    {
        // A remembered npos stands for good, since nothing found from an earlier point means
        // nothing further on. That holds only while from never goes back.
        if (!searched || (found != std::string::npos && found < from)) {
            found = from < text.size() ? text.find(c, from) : std::string::npos;
            searched = true;
        }
        return found;
    }
};

} // namespace

// The indent is clamped before it is doubled so that a huge value cannot overflow; 40 gives 80,
// which MakeIndent cuts to 72. m_elements is built from m_ind1, so m_ind1 has to be declared
// before it in the class.
ScriptWriter::ScriptWriter(const ScriptDocument& document, const PictureList& pictures, const ScriptSettings& settings,
                           PublishMode mode)
    : m_document(document), m_pictures(pictures), m_settings(settings), m_mode(mode),
      m_ind1(MakeIndent(settings.indent)), m_ind2(MakeIndent(std::clamp(settings.indent, 0, 72) * 2)),
      m_elements(m_ind1, settings.timeFormat)
{
}

std::string ScriptWriter::FormatComment(const std::string& text) const
{
    // The :: picks the free function; without it the name would find this one-argument member.
    return ::FormatComment(m_ind1, text);
}

std::string ScriptWriter::Write(std::ostream& out, const RecordRows& rows, const std::string& scriptName)
{
    // Both counters start from 0 on each call, so totals from an earlier Write are not carried
    // over.
    m_errors = 0;
    m_warnings = 0;
    WriteTextWithCrLf(out, "<imfl>\n\n" + FormatHeader() + FormatDescription());
    // The head must be formatted before any record, because the size decision assigns the counters
    // instead of adding to them.
    WriteTextWithCrLf(out, FormatHead(rows.GetTotalDuration()));

    const std::string images = FormatImageList();
    // Without pictures the heading goes too, not just the list.
    if (!images.empty()) {
        std::string text = "\n";
        if (m_settings.verbose)
            text += FormatComment("Picture source files:") + "\n";
        WriteTextWithCrLf(out, text + images);
    }
    std::string sequenceHeading = "\n";
    if (m_settings.verbose)
        sequenceHeading += FormatComment("Presentation sequence:") + "\n";
    WriteTextWithCrLf(out, sequenceHeading);

    // Summed wide and held to the 32-bit range, as the total is: a damaged
    // file's durations must not overflow.
    long long start = 0;
    const int count = rows.GetRecordCount();
    std::vector<int> kinds;
    kinds.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        kinds.push_back(rows.GetRowKind(row));
    // The kinds are collected first because a record's element depends on its neighbours. The
    // result is read by row number below, so it needs one step for each kind.
    const std::vector<SequenceStep> steps = CheckSequence(kinds);
    for (int row = 0; row < count; ++row) {
        WriteTextWithCrLf(out, FormatRecord(steps[static_cast<std::size_t>(row)], rows, row, ClampToInt(start)));
        // A record starts where the durations before it end: 1000, 500 and 2000 give the starts 0,
        // 1000 and 1500.
        start += rows.GetRowDuration(row);
    }

    // Taken only after the last record, when the counters are final.
    const std::string counts = FormatCounts(m_errors, m_warnings);
    WriteTextWithCrLf(out, FormatClosing(scriptName, counts));
    return counts;
}

std::string ScriptWriter::FormatHeader() const
{
    if (!m_settings.verbose)
        return {};
    // A document not saved yet has no path, so its title stands in, in quotes to tell it from a
    // path.
    const std::string source = m_document.pathName.empty() ? "'" + m_document.title + "'" : m_document.pathName;
    return FormatComment(FormatGenerationTime() + " - Generated RealPix script") + FormatComment("Source: " + source) +
           "\n";
}

std::string ScriptWriter::FormatDescription() const
{
    const std::string comments = m_document.hasSummary ? TrimLeft(m_document.summaryComments) : std::string();
    if (!m_settings.verbose || comments.empty())
        return {};
    std::string text = FormatComment("Document description:");
    // Positions in comments; the next line feed and blank found are kept
    // while still ahead, so a long description is walked once, not once per line.
    std::size_t at = 0;
    NextChar lineFeed{comments, '\n'};
    NextChar blank{comments, ' '};
    while (at < comments.size()) {
        // Lines end in CR LF; a bare LF (text typed on Linux) counts as one too.
        std::size_t lineEnd = lineFeed.From(at);
        std::size_t breakLength = 1;
        // The test lineEnd > at keeps the look-back inside the current line, also at position 0.
        // In "ab\r\ncd" the line feed is at 3, lineEnd becomes 2, and the next line starts at 4.
        if (lineEnd != std::string::npos && lineEnd > at && comments[lineEnd - 1] == '\r') {
            --lineEnd;
            breakLength = 2;
        }
        if (lineEnd == std::string::npos) {
            text += FormatComment(comments.substr(at));
            at = comments.size();
        } else if (lineEnd - at <= 66) {
            // Up to 66 characters go out as one comment; an empty line gives a blank comment and
            // keeps the paragraph break.
            text += FormatComment(comments.substr(at, lineEnd - at));
            at = lineEnd + breakLength;
        } else if (const std::size_t c = blank.From(at + 52); c != std::string::npos) {
            // The piece ends at the first blank at or after its 52nd character and the blank is
            // dropped: from 0, with blanks at 50 and 57, it takes 57 characters and goes on at 58.
            text += FormatComment(comments.substr(at, c - at));
            at = c + 1;
        } else {
            // With no blank ahead the text is cut at 62 characters, and at moves on by the same
            // 62.
            text += FormatComment(comments.substr(at, 62));
            at += 62;
        }
    }
    return text + "\n";
}

std::string ScriptWriter::FormatHead(int totalDuration)
{
    std::string text = m_ind1 + "<head\n";
    if (m_document.hasSummary) {
        if (!m_document.summaryTitle.empty())
            text += m_ind2 + Format("title=\"%s\"\n", EscapeAttribute(m_document.summaryTitle).c_str());
        if (!m_document.summaryAuthor.empty())
            text += m_ind2 + Format("author=\"%s\"\n", EscapeAttribute(m_document.summaryAuthor).c_str());
    }
    const PlayerSettings& player = m_document.player;
    if (!player.url.empty())
        text += m_ind2 + Format("url=\"%s\"\n", EscapeUrlAttribute(player.url).c_str());

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // The size report is a comment, which may not stand between attributes:
    // it follows the head's closing line.
    const std::string sizeReport = DecidePlayerSize(width, height);

    const char* ind2 = m_ind2.c_str();
    text += Format("%sbitrate=\"%d\"\n%stimeformat=\"%s\"\n%swidth=\"%d\"\n%sheight=\"%d\"\n"
                   "%sbackground-color=\"%s\"\n%sduration=\"%s\"\n   />\n",
                   ind2, player.bitrate == 0 ? kDefaultBitrate : player.bitrate, ind2,
                   m_settings.timeFormat == 1 ? "milliseconds" : "dd:hh:mm:ss.xyz", ind2, width, ind2, height, ind2,
                   FormatColorText(player.background).c_str(), ind2,
                   FormatScriptTime(totalDuration, m_settings.timeFormat).c_str());
    return text + sizeReport;
}

std::string ScriptWriter::DecidePlayerSize(int& width, int& height)
{
    const PlayerSettings& player = m_document.player;
    // Both must be set: a width of 640 with a height of 0 counts as no size at all.
    if (player.width != 0 && player.height != 0) {
        width = player.width;
        height = player.height;
        return {};
    }
    if (!m_pictures.IsEmpty()) {
        int pictureWidth = 0;
        int pictureHeight = 0;
        // The first picture's size is used. The results go to locals first, so a failed read
        // leaves the caller's 320 x 213 in place.
        if (GetPictureSize(m_pictures.GetPath(0), pictureWidth, pictureHeight)) {
            width = pictureWidth;
            height = pictureHeight;
            m_warnings = 1;
        } else {
            m_errors = 1;
        }
    }
    // Record number 0 leaves the title and number out, as this entry concerns the whole script.
    // The class is read from m_errors, which relies on Write having set it to 0.
    return FormatReportEntry(m_ind1, m_settings.verbose != 0, m_document.title, 0, ScriptMessage::PlayerDimensions,
                             m_errors == 1 ? ReportClass::Error : ReportClass::Warning);
}

std::string ScriptWriter::FormatImageList() const
{
    std::string text;
    for (int index = 0; index < m_pictures.GetCount(); ++index) {
        const std::string& path = m_pictures.GetPath(index);
        // The remote reference is a relative URL: the name is encoded as the
        // upload's URL encodes it, so "a#1.jpg" asks for that very file.
        const std::string name =
            m_mode == PublishMode::Local ? GetLocalFileUrl(path) : "image/" + EncodePathSegment(GetPathFileName(path));
        // index + 1 is the handle that Add gave the path, which is what ties the elements' targets
        // to this list. Entities come after the URL encoding, so a local a&b.jpg is written as
        // a&amp;b.jpg.
        text += m_ind1 + Format("<image handle=\"%d\" name=\"%s\"/>\n", index + 1, EscapeAttribute(name).c_str());
    }
    return text;
}

std::string ScriptWriter::FormatRecord(const SequenceStep& step, const RecordRows& rows, int row, int start)
{
    std::string text;
    if (step.message != 0) {
        text = FormatReportEntry(m_ind1, m_settings.verbose != 0, m_document.title, row + 1, step.message,
                                 step.countedAsError ? ReportClass::Error : ReportClass::Warning);
    }
    // An error counts even when the step has no message; a warning needs one.
    if (step.countedAsError)
        ++m_errors;
    else if (step.message != 0)
        ++m_warnings;
    return text + FormatElement(step, rows, row, start);
}

std::string ScriptWriter::FormatElement(const SequenceStep& step, const RecordRows& rows, int row, int start) const
{
    const int duration = rows.GetRowDuration(row);
    // Gives 0 for a reference that is not in the picture list.
    auto handle = [&](int r) { return m_pictures.GetHandle(rows.GetRowReference(r)); };
    switch (step.element) {
    case ScriptElement::None:
        return {};
    case ScriptElement::ZeroWipe:
        return m_elements.ZeroWipe(start, handle(row));
    case ScriptElement::Fill:
        return m_elements.Fill(start, GetColorText(rows, row));
    // The effect's own row holds time and link; the picture it leads to is in the next row. The
    // sequence check must choose such elements only where that neighbour exists.
    case ScriptElement::FadeIn:
        return m_elements.FadeIn(start, duration, handle(row + 1), rows.GetRowLink(row));
    case ScriptElement::CrossFade:
        return m_elements.CrossFade(start, duration, handle(row + 1), rows.GetRowLink(row));
    case ScriptElement::Wipe:
        return m_elements.Wipe(rows.GetRowKind(row), start, duration, handle(row + 1), rows.GetRowLink(row));
    case ScriptElement::Animate:
        // An animation follows its picture, so the handle comes from the row before.
        return m_elements.Animate(start, duration, handle(row - 1));
    case ScriptElement::FadeOut: {
        // The fade ends either in the player's background or in the colour of the next row.
        const std::string color =
            step.toBackground ? FormatColorText(m_document.player.background) : GetColorText(rows, row + 1);
        return m_elements.FadeOut(start, duration, color, rows.GetRowLink(row));
    }
    }
    return {};
}

std::string ScriptWriter::GetColorText(const RecordRows& rows, int row) const
{
    const int kind = rows.GetRowKind(row);
    // Palette kinds run on from FirstPaletteColor, so the difference is the index of the name, 0
    // for the first. Custom colours, and palette colours when names are off, use the row's own
    // text.
    if (kind != RecordKind::CustomColor && m_settings.useName)
        return GetNamedColor(kind - RecordKind::FirstPaletteColor).name;
    return rows.GetRowReference(row);
}

std::string ScriptWriter::FormatClosing(const std::string& scriptName, const std::string& counts) const
{
    std::string text = "\n";
    // Written whether verbose is set or not, so the totals are in every script.
    text += FormatComment(Format("Slidewright v. %d.%d report:", kVersionMajor, kVersionMinor));
    text += FormatComment(scriptName + " - " + counts);
    text += "\n</imfl>\n";
    return text;
}

std::string WriteScript(std::ostream& out, const RecordRows& rows, const ScriptDocument& document,
                        const PictureList& pictures, const std::string& scriptName, PublishMode mode,
                        const ScriptSettings& settings)
{
    // The writer is a temporary that lives for this one Write.
    return ScriptWriter(document, pictures, settings, mode).Write(out, rows, scriptName);
}
