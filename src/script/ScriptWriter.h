#pragma once

#include "script/PublishMode.h"
#include "script/ScriptDocument.h"
#include "script/ScriptElements.h"
#include "script/ScriptSettings.h"
#include "script/SequenceStep.h"

#include <iosfwd>
#include <string>

class PictureList;
class RecordRows;

// Writes a complete RealPix script from the record rows: head, image list,
// one element per record with the sequence check's report entries, and the
// closing summary. It never stops on content. Every line ends with CR LF.
// A failing stream ends the output at the failing write (the stream's own
// exception mask decides whether that throws).
class ScriptWriter {
public:
    ScriptWriter(const ScriptDocument& document, const PictureList& pictures, const ScriptSettings& settings,
                 PublishMode mode);

    // Returns the counts text "%d error(s), %d warning(s)". scriptName is
    // named in the closing summary.
    std::string Write(std::ostream& out, const RecordRows& rows, const std::string& scriptName);

    // ind1 + one comment line of text (cut to 68 characters, padded to 72).
    std::string FormatComment(const std::string& text) const;
    // The image element lines, one per picture, handles counting from 1.
    std::string FormatImageList() const;

private:
    std::string FormatHeader() const;
    std::string FormatDescription() const;
    std::string FormatHead(int totalDuration);
    std::string DecidePlayerSize(int& width, int& height);
    std::string FormatRecord(const SequenceStep& step, const RecordRows& rows, int row, int start);
    std::string FormatElement(const SequenceStep& step, const RecordRows& rows, int row, int start) const;
    std::string GetColorText(const RecordRows& rows, int row) const;
    std::string FormatClosing(const std::string& scriptName, const std::string& counts) const;

    const ScriptDocument& m_document;
    const PictureList& m_pictures;
    ScriptSettings m_settings;
    PublishMode m_mode;
    std::string m_ind1;
    std::string m_ind2;
    ScriptElements m_elements;
    int m_errors = 0;
    int m_warnings = 0;
};

// One run of the writer; the interface both publishers call.
std::string WriteScript(std::ostream& out, const RecordRows& rows, const ScriptDocument& document,
                        const PictureList& pictures, const std::string& scriptName, PublishMode mode,
                        const ScriptSettings& settings);
