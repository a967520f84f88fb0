#pragma once

#include "preview/reader/RealPixTimeline.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a RealPix script as a player does: tolerant of attribute order,
// single quotes, upper-case names and unknown attributes, of most malformed
// markup (libxml2's recovery), and of what MarkupMender mends. The timeline
// is built while the parser streams through the text, so memory follows the
// timeline, not a document tree. Nothing is fetched: no network, no DTD, no
// entity substitution. Everything skipped or assumed becomes a warning with
// its line number, in our own words; the result is always a playable
// timeline. error is set, and the timeline has no effects, only when the
// text is no RealPix script at all (no <imfl> root).
RealPixTimeline ReadRealPixScript(const char* data, std::size_t size, std::string* error = nullptr);

// A script this large is refused unread.
constexpr std::size_t kMaxRealPixScriptSize = 64u * 1024u * 1024u;
// The display's width and height are any whole numbers from 1 up, as large
// as our writer may take from a first picture; the player draws a display
// too large for its memory scaled down (DisplayScale.h).
constexpr int kMaxDisplaySide = INT32_MAX;
// Warnings beyond this many are dropped.
constexpr std::size_t kMaxRealPixWarnings = 100'000;
