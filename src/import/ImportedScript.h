#pragma once

#include "model/PlayerSettings.h"
#include "model/RealPixRecord.h"
#include "preview/reader/RealPixTimeline.h"

#include <functional>
#include <string>
#include <vector>

// Where the player finds the file a script's picture name stands for.
struct ScriptPicture {
    std::string path; // the full path; empty when the name leads to no file we could name
    bool web = false; // the name is an http(s) address (path: its copy beside the script, if any)
};
using PictureLocator = std::function<ScriptPicture(const std::string& name)>;

// A RealPix script as records: what the script writer turns back into the
// same playback, and a note for everything the records cannot hold, with the
// line of the element it concerns, in line order.
struct ImportedScript {
    std::vector<CRealPixRecord> records;
    PlayerSettings player;
    std::string title;
    std::string author;
    std::string comments; // the summary's description
    std::vector<RealPixWarning> notes;
    // Set, with no records, when the script holds nothing usable: why.
    std::string failure;
};
