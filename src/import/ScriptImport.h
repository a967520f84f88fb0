#pragma once

#include "import/ImportedScript.h"

#include <cstddef>
#include <string>

class CSlidewrightDoc;

// Reads a script as the player reads it and makes the records the script
// writer turns back into the same playback: a fill is a colour record, each
// fade, wipe or animate an effect record followed by the picture record it
// shows, every record lasting until the next one starts. locate finds each
// picture's file as the player does.
ImportedScript ImportRealPixScript(const char* data, std::size_t size, const PictureLocator& locate);

// The script file at path (read as the player reads one, at most its size
// limit); a file that cannot be read is a failure.
ImportedScript ImportRealPixFile(const std::string& path, const PictureLocator& locate);

// Makes document a new document holding the imported records (moved in),
// player settings and summary texts.
void ApplyImportedScript(ImportedScript script, CSlidewrightDoc& document);

// The notes one a line, "show.rp:7: message" (without a line number for
// one about the whole script).
std::string FormatImportNotes(const std::string& scriptName, const std::vector<RealPixWarning>& notes);
