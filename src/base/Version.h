#pragma once

#include <cstdint>

// The program is version 1.9, build 123.
constexpr int kVersionMajor = SW_VERSION_MAJOR;
constexpr int kVersionMinor = SW_VERSION_MINOR;
constexpr int kVersionBuild = SW_VERSION_BUILD;

// major * 65536 + minor * 256 + (build AND 255): 67963 for 1.9 build 123.
constexpr std::uint32_t GetProgramVersionNumber()
{
    return static_cast<std::uint32_t>(kVersionMajor) * 65536u + static_cast<std::uint32_t>(kVersionMinor) * 256u +
           (static_cast<std::uint32_t>(kVersionBuild) & 255u);
}

constexpr const char* kApplicationName = "Slidewright";
