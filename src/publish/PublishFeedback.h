#pragma once

#include <cstdint>
#include <string>

// A field of the Publish Remotely dialog that a failure concerns.
enum class RemoteField { Server, Directory, User, Password };

// How far the pictures of a run have gone.
struct TransferProgress {
    int picturesDone = 0;        // sends that ended, arrived or not
    int picturesToSend = 0;      // what the run found to send
    std::uint64_t bytesSent = 0; // of the pictures to send, the ones in flight included
    std::uint64_t bytesToSend = 0;
};

// What a remote publishing run shows while it works: the progress line, the
// wait cursor, the field a failure concerns and how far the pictures have
// gone. Its messages go back with its outcome (RemoteRunOutcome).
//
// A run may be driven from a worker thread, and with several connections
// its calls come from more than one thread; they never overlap, so an
// implementation only has to hand them to its own thread.
class PublishFeedback {
public:
    virtual ~PublishFeedback() = default;
    // The progress line; "" empties it.
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The run failed on what this field holds (a refused password, a
    // directory that cannot be entered): the dialog puts the focus there.
    virtual void FocusField(RemoteField field) = 0;
    // After the pictures to send are known, as bytes go out, and after each send.
    virtual void ShowTransferProgress(const TransferProgress&) {}
};
