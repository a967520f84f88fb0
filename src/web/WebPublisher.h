#pragma once

#include "base/Result.h"
#include "script/ScriptSettings.h"
#include "web/PageFolder.h"
#include "web/PageManifest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CSlidewrightDoc;

// Publishes a presentation as a web page in a folder: index.html, the
// player realpix.js, NAME.rp (the script as remote publishing writes it) and
// image/ with each picture under the name that script gives it, and the list
// of those files (PageManifest). The page is built in a hidden folder beside
// the target and then takes the target's place (PageFolder::SwapIn), so a
// failure or a stop leaves an earlier page whole and the folder is never
// missing. Only an absent or empty folder, or one holding nothing but what an
// earlier page listed, is replaced. A picture whose earlier copy has the
// source's size and time is taken over from the earlier page instead of
// copied again. A picture record naming a file that is no JPEG, GIF or PNG
// is refused and the rest published.
class WebPublisher {
public:
    WebPublisher(const CSlidewrightDoc& document, const ScriptSettings& settings);

    // Asked between the files a run writes; true stops it before its page
    // takes the folder's place, and removes what it built.
    void SetStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }
    void SetStepHook(PageFolder::StepHook hook) { m_hook = std::move(hook); }
    void SetSwap(PageFolder::Swap way) { m_swap = way; }

    Result Publish(const std::string& folder);

    int GetCopied() const { return m_copied; }
    int GetKept() const { return m_kept; }
    const std::string& GetScriptName() const { return m_scriptName; }
    // The pictures left out, each as "PATH is not a JPEG, GIF or PNG picture".
    const std::vector<std::string>& GetRefused() const { return m_refused; }

private:
    // A picture to copy: its file and its name in image/.
    struct Picture {
        std::string path;
        std::string name;
    };

    Result CheckTarget(const std::string& folder, const std::filesystem::path& target, PageManifest& earlier) const;
    Result PlanPictures(std::vector<Picture>& pictures);
    Result Build(const std::filesystem::path& building, const std::filesystem::path& target,
                 const std::vector<Picture>& pictures);
    Result WritePictures(const std::filesystem::path& building, const std::filesystem::path& earlier,
                         const std::vector<Picture>& pictures);
    bool Stopped() const { return m_stop && m_stop(); }
    void Step(std::string_view step) const;

    const CSlidewrightDoc& m_document;
    ScriptSettings m_settings;
    std::string m_scriptName;
    std::function<bool()> m_stop;
    PageFolder::StepHook m_hook;
    PageFolder::Swap m_swap = PageFolder::Swap::Exchange;
    int m_copied = 0;
    int m_kept = 0;
    std::vector<std::string> m_refused;
};
