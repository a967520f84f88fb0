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

enum class RealPixEffectKind : std::uint8_t { Fill, FadeIn, CrossFade, FadeOut, Wipe, ViewChange, Animate };
enum class RealPixDirection : std::uint8_t { Left, Right, Up, Down };

// A long script holds millions of these: the small fields come first.
struct RealPixEffect {
    RealPixEffectKind kind = RealPixEffectKind::Fill;
    RealPixDirection direction = RealPixDirection::Left;
    bool push = false;       // wipe type="push"
    std::int8_t aspect = -1; // -1 follows the head, 0 stretches, 1 keeps the aspect ratio
    int line = 0;
    int start = 0;
    int duration = 0;
    int target = 0; // picture handle; 0 for effects without one
    std::uint32_t color = 0;
    RealPixRect src;
    RealPixRect dst;
    std::string url;
};

struct RealPixImage {
    int handle = 0;
    std::string name;
    int line = 0;
};

struct RealPixHead {
    int line = 0; // of the <head> start tag; 0 without one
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
    // Whether the script has a <head> that gave any attribute: without one
    // the clip is the assumed black display, and nothing of the script shows.
    bool headRead = false;

    // The declared picture with this handle, or nullptr.
    const RealPixImage* FindImage(int handle) const;
};
