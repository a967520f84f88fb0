#pragma once

#include "publish/PublishFeedback.h"

#include <cstdint>
#include <string>

// How far a run's pictures have gone, as the dialog and the command line
// show it: "12 of 40 pictures, 31.2 of 296 MB" (KB below a megabyte of
// pictures to send; tenths below 100 of the unit).
std::string FormatTransferProgress(const TransferProgress& progress);

// bytes in the unit: "31.2", "296".
std::string FormatAmount(std::uint64_t bytes, std::uint64_t unit);
