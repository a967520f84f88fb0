#pragma once

// The desktop's launcher lives with the other window-side helpers now.
#include "base/ui/DesktopLauncher.h"
