#pragma once

#include "internal/RemoteRun.h"
#include "publish/PictureTransfer.h"

#include <mutex>
#include <vector>

// Counts the pictures and bytes of a run's sends, from however many
// connections, and shows each step through the run's feedback.
class TransferReporter {
public:
    TransferReporter(RunFeedback& feedback, const std::vector<PictureTransfer::Picture>& pictures);

    // Before picture i goes: its progress line.
    void Starting(std::size_t i);
    // Bytes of picture i sent so far.
    void Uploaded(std::size_t i, std::uint64_t bytes);
    // Picture i's send ended, arrived or not.
    void Finished(std::size_t i);

private:
    void Show(); // with m_mutex held

    RunFeedback& m_feedback;
    const std::vector<PictureTransfer::Picture>& m_pictures;
    std::mutex m_mutex;
    std::vector<std::uint64_t> m_sent;
    TransferProgress m_progress;
};
