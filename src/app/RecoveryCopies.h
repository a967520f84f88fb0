#pragma once

#include "base/FileStamp.h"
#include "base/RecoveryStore.h"
#include "base/ui/JobPool.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSlidewrightDoc;
class EditHistory;
class Job;
class Profile;
class UserPrompt;

// The recovery copy of the open document: while it has unsaved changes, a
// copy is written "Editor"/"AutosaveSeconds" seconds (default 60; 0: none)
// after the first change since the last copy, in the user's recovery folder.
// The records are copied on the window's thread; a worker builds the file
// and writes it. A save, a new or opened document and a clean end remove the
// copy; the next start offers the copies a crash left behind.
class RecoveryCopies : public QObject {
    Q_OBJECT

public:
    // The folder is RecoveryStore::DefaultFolder().
    RecoveryCopies(CSlidewrightDoc& document, EditHistory& history, Profile& profile, UserPrompt& prompt);
    // Waits for a copy being written, then removes the session's copy.
    ~RecoveryCopies() override;

    const RecoveryStore& Store() const { return m_store; }
    // The stamp of the document's file as the window knows it, kept in the
    // copy so that a later start tells whether the file changed meanwhile.
    void SetKnownStamp(std::function<FileStamp()> knownStamp) { m_knownStamp = std::move(knownStamp); }

    // Writes the copy now (the timer's end): nothing when the document has
    // no unsaved changes or copies are off.
    void WriteNow();
    // The copy is the session's now: a recovered document goes on with the
    // copy it came from, which a save or the next copy replaces.
    void Adopt(const std::string& name);
    // The session's copy's name; empty while there is none.
    const std::string& CopyName() const { return m_name; }
    // Removes the session's copy (the document was saved, or is gone) and
    // stops the wait for the next one.
    void RemoveCopy();

signals:
    // A copy was written (its path), or could not be (the message is shown once).
    void copyWritten(const QString& path);

private:
    void OnHistoryChanged();
    void OnDocumentReplaced();
    // The writer's end, whatever it gave; then its result, if any.
    void OnWriteEnded();
    void Finish(const std::string& name, const Result& written);
    int IntervalSeconds() const;

    CSlidewrightDoc& m_document;
    Profile& m_profile;
    UserPrompt& m_prompt;
    RecoveryStore m_store;
    std::function<FileStamp()> m_knownStamp;
    QTimer m_timer;
    std::string m_name;
    // Copies whose writing was under way when they were removed: removed
    // again once that ends.
    std::vector<std::string> m_removeAfterWrite;
    // A thread of the copies' own: the end waits for nobody else's work.
    JobPool m_pool;
    std::shared_ptr<Job> m_job;
    bool m_writeAgain = false;
    bool m_failureShown = false;
};
