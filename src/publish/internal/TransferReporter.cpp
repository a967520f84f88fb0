/*
 * Keeps the totals of a picture run and passes them on after each change. One mutex covers both
 * counting and showing, so totals from several threads reach the feedback in order.
 */
#include "internal/TransferReporter.h"

#include <algorithm>

TransferReporter::TransferReporter(RunFeedback& feedback, const std::vector<PictureTransfer::Picture>& pictures)
    : m_feedback(feedback), m_pictures(pictures), m_sent(pictures.size(), 0)
{
    m_progress.picturesToSend = static_cast<int>(pictures.size());
    for (const PictureTransfer::Picture& picture : pictures)
        m_progress.bytesToSend += picture.size;
    const std::lock_guard<std::mutex> lock(m_mutex);
    Show();
}

void TransferReporter::Starting(std::size_t i)
{
    m_feedback.Progress("Transferring file " + Quoted(m_pictures.at(i).name));
}

void TransferReporter::Uploaded(std::size_t i, std::uint64_t bytes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A send that was answered 401 and went again counts its bytes once.
    const std::uint64_t capped = std::min(bytes, m_pictures.at(i).size);
    // A repeated send adds nothing until it passes the mark already counted.
    if (capped <= m_sent[i])
        return;
    m_progress.bytesSent += capped - m_sent[i];
    m_sent[i] = capped;
    Show();
}

void TransferReporter::Finished(std::size_t i)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Counts the rest, even of a failed send: with 300 of 1000 bytes counted, 700 are added, so
    // the sum can reach bytesToSend.
    m_progress.bytesSent += m_pictures.at(i).size - m_sent[i];
    m_sent[i] = m_pictures.at(i).size;
    ++m_progress.picturesDone;
    Show();
}

void TransferReporter::Show()
{
    m_feedback.Transfer(m_progress);
}
