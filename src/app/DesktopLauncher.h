#pragma once

#include "script/FileLauncher.h"

// Opens files with the program the desktop associates with their type.
class CDesktopLauncher : public FileLauncher {
public:
    bool OpenWithAssociatedProgram(const std::string& path) override;
};
