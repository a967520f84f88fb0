/*
 * Turns a run's picture and byte counts into one line of text, with the unit chosen from the total
 * so that both amounts share it.
 */
#include "publish/TransferProgressText.h"

std::string FormatAmount(std::uint64_t bytes, std::uint64_t unit)
{
    // Rounded down, so that what is in flight never reads as all sent.
    if (bytes < 100 * unit) {
        // Whole tenths cannot round up: 31290000 bytes in units of 1000000 give 312, shown as
        // "31.2".
        const std::uint64_t tenths = bytes * 10 / unit;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return std::to_string(bytes / unit);
}

std::string FormatTransferProgress(const TransferProgress& progress)
{
    constexpr std::uint64_t kKilo = 1000;
    constexpr std::uint64_t kMega = 1000 * 1000;
    const std::uint64_t unit = progress.bytesToSend < kMega ? kKilo : kMega;
    return std::to_string(progress.picturesDone) + " of " + std::to_string(progress.picturesToSend) + " pictures, " +
           FormatAmount(progress.bytesSent, unit) + " of " + FormatAmount(progress.bytesToSend, unit) +
           (unit == kMega ? " MB" : " KB");
}
