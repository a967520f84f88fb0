#pragma once

#include "base/FileLauncher.h"

// Opens files with the program the desktop associates with their type.
class CDesktopLauncher : public FileLauncher {
public:
    bool OpenWithAssociatedProgram(const std::string& path) override;
    bool OpenLink(const std::string& url) override;
    // False when the desktop names no program for the file's type (told by
    // its extension). Where it cannot tell (no xdg-mime), true: opening the
    // file then decides.
    bool HasAssociatedProgram(const std::string& path) const override;
};
