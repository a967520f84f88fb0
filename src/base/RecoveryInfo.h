#pragma once

#include "base/FileStamp.h"
#include "base/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where a recovery copy belongs, kept beside it in a small text file:
//
//     Slidewright recovery 1
//     path /home/ann/show.rps      (absent for an untitled document)
//     title show.rps
//     written 1798800000           (seconds since 1970, when the copy was made)
//     disk 1 2049 1234567 4096 1798799000123456789
//                                  (the document's file as the editor knew it:
//                                   there, device, inode, size, written in ns)
//
// A path or title keeps its backslashes and line ends as \\ and \n.
struct RecoveryInfo {
    std::string documentPath; // empty: an untitled document
    std::string title;
    std::int64_t writtenAt = 0;
    FileStamp disk;

    bool operator==(const RecoveryInfo&) const = default;
};

// A recovery file that is not what the editor writes: cut short, too long,
// a line it does not know the form of.
class RecoveryInfoError : public ParseError {
public:
    using ParseError::ParseError;
};

inline constexpr const char* kRecoveryInfoHeader = "Slidewright recovery 1";
// The file holds a path and a title: anything longer is not ours.
inline constexpr std::size_t kMaxRecoveryInfoSize = 16 * 1024;

std::string FormatRecoveryInfo(const RecoveryInfo& info);
// Throws RecoveryInfoError, naming the line at fault.
RecoveryInfo ParseRecoveryInfo(std::string_view text);
