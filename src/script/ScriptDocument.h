#pragma once

#include "model/PlayerSettings.h"

#include <string>

// What the script writer needs from the document and its summary
// information, as plain values.
struct ScriptDocument {
    std::string pathName; // full path of the .rps file; empty before it is saved
    std::string title;    // the document's title, named in report entries
    PlayerSettings player;
    bool hasSummary = false; // the summary fields below count only when set
    std::string summaryTitle;
    std::string summaryAuthor;
    std::string summaryComments;
};

class CSlidewrightDoc;

// The script writer's view of a document: its path, title, player settings
// and summary texts.
ScriptDocument MakeScriptDocument(const CSlidewrightDoc& document);
