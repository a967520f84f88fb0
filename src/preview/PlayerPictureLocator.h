#pragma once

#include "import/ImportedScript.h"

#include <QString>

// Finds a script's pictures for the import as the player finds them
// (FindPictureFile) in the script's folder: a name that leads to no file
// keeps the full path the player looked for; a web address gives its copy
// beside the script, if there is one.
PictureLocator MakePlayerPictureLocator(const QString& scriptFolder);
