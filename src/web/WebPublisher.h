#pragma once

#include "base/Result.h"
#include "script/ScriptSettings.h"

#include <string>

class CSlidewrightDoc;

// Publishes a presentation as a web page in a folder: index.html, the
// player realpix.js, NAME.rp (the script as remote publishing writes it) and
// image/ with each picture under the name that script gives it. The page is
// built in a new folder beside the target and then takes the target's place,
// so a failure leaves an earlier page whole. A picture whose earlier copy
// has the source's size and time is taken over from the earlier page
// instead of copied again.
class WebPublisher {
public:
    WebPublisher(const CSlidewrightDoc& document, const ScriptSettings& settings);

    Result Publish(const std::string& folder);

    int GetCopied() const { return m_copied; }
    int GetKept() const { return m_kept; }
    const std::string& GetScriptName() const { return m_scriptName; }

private:
    Result WriteFiles(const std::string& building, const std::string& earlier);
    Result WritePictures(const std::string& building, const std::string& earlier);

    const CSlidewrightDoc& m_document;
    ScriptSettings m_settings;
    std::string m_scriptName;
    int m_copied = 0;
    int m_kept = 0;
};
