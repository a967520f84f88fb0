/*
 * Turns a run's progress calls into signals, so the run's thread passes on converted values and
 * touches no widget.
 */
#include "publish/ui/QueuedFeedback.h"

#include "base/ui/CoreText.h"

void QueuedFeedback::SetProgressText(const std::string& text)
{
    emit progressText(FromCoreText(text));
}

void QueuedFeedback::ShowTransferProgress(const TransferProgress& progress)
{
    emit picturesProgress(progress.picturesDone, progress.picturesToSend, progress.bytesSent, progress.bytesToSend);
}
