#pragma once

#include <cstdint>

// A record's time stamp: seconds since 1970-01-01 00:00:00 UTC. The archive
// keeps it as 32 bits.
using TimeValue = std::int64_t;

// Local 1980-01-02 00:00:00 ("never transferred"), made now with the local
// time conversion, so its seconds depend on the time zone in effect.
TimeValue DefaultStamp();
bool IsDefaultStamp(TimeValue stamp);

// The lossy 24-bit form a list row keeps: month AND 7 (bits 23..21), day
// (20..16), DOS time (15..0). Unpacking gives a local time in the year 2000;
// packed 0 unpacks to the default stamp.
std::uint32_t PackStamp(TimeValue stamp);
TimeValue UnpackStamp(std::uint32_t packed);
