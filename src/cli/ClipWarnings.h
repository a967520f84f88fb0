#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <ostream>
#include <string>
#include <vector>

class FrameRenderer;
class PreviewClip;

// Prints warnings about the script at path, one a line: "show.rp:7: message"
// (without the line number for one about the whole script).
void PrintClipWarnings(std::ostream& out, const std::string& path, const std::vector<RealPixWarning>& warnings);

// The pictures the renderer could not decode, at the lines declaring them.
std::vector<RealPixWarning> GetRenderWarnings(const PreviewClip& clip, const FrameRenderer& renderer);
