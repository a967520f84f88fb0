#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A RealPix script as the player reads it: the head, the declared pictures
// and the effects in document order. Times are milliseconds from the clip's
// start; colours are 0xRRGGBB.

// A rectangle in pixels; unset means "the whole picture" (src) or "the whole
// display" (dst).
struct RealPixRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool set = false;
};

enum class RealPixEffectKind { Fill, FadeIn, CrossFade, FadeOut, Wipe, ViewChange, Animate };
enum class RealPixDirection { Left, Right, Up, Down };

struct RealPixEffect {
    RealPixEffectKind kind = RealPixEffectKind::Fill;
    int line = 0;
    int start = 0;
    int duration = 0;
    int target = 0; // picture handle; 0 for effects without one
    std::uint32_t color = 0;
    RealPixRect src;
    RealPixRect dst;
    bool push = false; // wipe type="push"
    RealPixDirection direction = RealPixDirection::Left;
    int aspect = -1; // -1 follows the head, 0 stretches, 1 keeps the aspect ratio
    std::string url;
};

struct RealPixImage {
    int handle = 0;
    std::string name;
    int line = 0;
};

struct RealPixHead {
    int width = 320;
    int height = 240;
    int duration = 0;
    int bitrate = 0;
    bool milliseconds = false;
    bool aspect = true;
    std::uint32_t background = 0;
    std::string title;
    std::string author;
    std::string copyright;
    std::string url;
    int maxfps = 0;
    int preroll = 0;
    int start = 0;
};

struct RealPixWarning {
    int line = 0; // 0 when the warning concerns the whole script
    std::string message;
};

struct RealPixTimeline {
    RealPixHead head;
    std::vector<RealPixImage> images;
    std::vector<RealPixEffect> effects;
    std::vector<RealPixWarning> warnings;

    // The declared picture with this handle, or nullptr.
    const RealPixImage* FindImage(int handle) const;
};
