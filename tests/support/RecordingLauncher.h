#pragma once

#include "base/FileLauncher.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Keeps the files and links it was asked to open instead of starting a
// program. A desktop with a program for every file, or only for the
// extensions given (".xml").
class RecordingLauncher : public FileLauncher {
public:
    std::vector<std::string> opened; // files
    std::vector<std::string> links;
    std::optional<std::vector<std::string>> programsFor;
    mutable std::vector<std::string> asked; // the files asked about

    bool HasAssociatedProgram(const std::string& path) const override
    {
        asked.push_back(path);
        if (!programsFor)
            return true;
        const std::string extension = std::filesystem::path(path).extension().string();
        return std::find(programsFor->begin(), programsFor->end(), extension) != programsFor->end();
    }

    bool OpenWithAssociatedProgram(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool OpenLink(const std::string& url) override
    {
        links.push_back(url);
        return true;
    }
};
