#pragma once

#include "base/Profile.h"

#include <memory>

// Loads the settings module installed with the program (its path relative
// to the program's folder is fixed by the build) and makes the user's
// profile through it. The module stays loaded until the process ends.
// Throws std::runtime_error, naming the module, when it cannot be loaded.
std::unique_ptr<Profile> OpenSettingsModule();
