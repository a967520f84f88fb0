/*
 * Keeps a copy of the modified document on disk. A history change starts a single-shot timer; its
 * end copies the records on the window's thread and gives them to a job on a one-thread pool,
 * which builds and writes the file. The name in m_name links the steps: it is set by the first
 * write or by Adopt, and once it is cleared, a write still under way counts as removed. Its result
 * is then ignored and its file deleted when the job ends.
 */
#include "app/RecoveryCopies.h"

#include "base/EditorSettings.h"
#include "base/UserPrompt.h"
#include "base/ui/JobRunner.h"
#include "editor/EditHistory.h"
#include "model/DocumentCopy.h"
#include "model/SlidewrightDoc.h"

#include <ctime>

RecoveryCopies::RecoveryCopies(CSlidewrightDoc& document, EditHistory& history, Profile& profile, UserPrompt& prompt)
    : m_document(document), m_profile(profile), m_prompt(prompt), m_store(RecoveryStore::DefaultFolder())
{
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopies::WriteNow);
    connect(&history, &EditHistory::changed, this, &RecoveryCopies::OnHistoryChanged);
    connect(&history, &EditHistory::cleared, this, &RecoveryCopies::OnDocumentReplaced);
}

RecoveryCopies::~RecoveryCopies()
{
    // The wait comes first: a job still writing could put a file back after its removal.
    if (m_job)
        m_job->WaitUntilOver();
    for (const std::string& name : m_removeAfterWrite)
        m_store.Remove(name);
    if (!m_name.empty())
        m_store.Remove(m_name);
}

int RecoveryCopies::IntervalSeconds() const
{
    return LoadSetting(m_profile, kEditorKeys, &EditorSettings::autosaveSeconds);
}

// Each change after a copy starts the wait for the next one; changes during
// the wait do not put it off, so a long edit is never more than one interval
// behind on disk.
void RecoveryCopies::OnHistoryChanged()
{
    if (!m_document.IsModified()) {
        // Saved, or undone back to the saved state.
        RemoveCopy();
        return;
    }
    const int seconds = IntervalSeconds();
    // With 60 seconds, changes at 0 and 50 lead to one copy at 60, not at 110.
    if (seconds > 0 && !m_timer.isActive())
        m_timer.start(seconds * 1000);
}

void RecoveryCopies::OnDocumentReplaced()
{
    RemoveCopy();
}

void RecoveryCopies::Adopt(const std::string& name)
{
    m_name = name;
}

void RecoveryCopies::RemoveCopy()
{
    m_timer.stop();
    m_writeAgain = false;
    if (m_name.empty())
        return;
    m_store.Remove(m_name);
    // The running job may write the file again after the removal above, so OnWriteEnded removes
    // this name once more.
    if (m_job)
        m_removeAfterWrite.push_back(m_name);
    m_name.clear();
}

void RecoveryCopies::WriteNow()
{
    if (!m_document.IsModified() || IntervalSeconds() <= 0)
        return;
    // One write at a time: requests during a write collapse into a single further one.
    if (m_job) {
        m_writeAgain = true;
        return;
    }
    if (m_name.empty())
        m_name = m_store.NewName(m_document.GetTitle());
    RecoveryInfo info;
    info.documentPath = m_document.GetPathName();
    info.title = m_document.GetTitle();
    info.writtenAt = static_cast<std::int64_t>(std::time(nullptr));
    info.disk = m_knownStamp ? m_knownStamp() : ReadFileStamp(info.documentPath);
    JobOptions options;
    options.name = "Writing the recovery copy";
    options.pool = &m_pool;
    options.ended = [this] { OnWriteEnded(); };
    // The job holds its own store, name and records, so edits made while it runs do not reach the
    // file.
    m_job = RunJob(
        this,
        [store = m_store, name = m_name, copy = TakeDocumentCopy(m_document),
         info = std::move(info)](const CancelFlag&) { return store.Write(name, BuildDocumentCopy(copy), info); },
        [this, name = m_name](Result written) { Finish(name, written); }, std::move(options));
}

void RecoveryCopies::OnWriteEnded()
{
    m_job.reset();
    for (const std::string& removed : m_removeAfterWrite)
        m_store.Remove(removed);
    m_removeAfterWrite.clear();
    if (m_writeAgain) {
        m_writeAgain = false;
        // Runs from the event loop after this handler returns; WriteNow then checks again that
        // there are unsaved changes and that copies are on.
        QTimer::singleShot(0, this, &RecoveryCopies::WriteNow);
    }
}

void RecoveryCopies::Finish(const std::string& name, const Result& written)
{
    if (name != m_name)
        return; // removed while it was being written
    if (written) {
        emit copyWritten(QString::fromStdString(m_store.CopyPath(name)));
    } else if (!m_failureShown) {
        // Once a session: a full disk must not bring a box up every minute.
        m_failureShown = true;
        m_prompt.ShowError("Slidewright could not write a recovery copy of " + m_document.GetTitle() + ".\n\n" +
                           written.GetMessage());
    }
}
