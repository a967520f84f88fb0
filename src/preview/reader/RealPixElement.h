#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <unordered_map>

struct _xmlNode;

// The line each element's start tag begins on.
using RealPixElementLines = std::unordered_map<const _xmlNode*, int>;

// Element names compare without regard to case.
bool IsElementNamed(const _xmlNode* node, const char* name);

// Reads the head, the image declarations and the effects below the <imfl>
// root into timeline, adding a warning for everything skipped or assumed.
void ReadScriptElements(const _xmlNode* root, const RealPixElementLines& lines, RealPixTimeline& timeline);
