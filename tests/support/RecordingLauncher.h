#pragma once

#include "script/FileLauncher.h"

#include <string>
#include <vector>

// Keeps the files and links it was asked to open instead of starting a
// program.
class RecordingLauncher : public FileLauncher {
public:
    std::vector<std::string> opened; // files
    std::vector<std::string> links;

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
