#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <string>

// The page the display links to at ms: the url of the effect begun last, or
// when it has none, the head's url. "" for no link.
std::string FindDisplayLink(const RealPixTimeline& timeline, int ms);
