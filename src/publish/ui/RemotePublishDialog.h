#pragma once

#include "base/CancelFlag.h"
#include "base/ui/JobPool.h"
#include "publish/RemoteDialogState.h"
#include "publish/RemoteRunOrder.h"

#include <QDialog>

#include <memory>
#include <optional>

class CRemotePublisher;
class Job;
class Profile;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QueuedFeedback;
class RememberedPasswords;
class UserPrompt;

// Publish Remotely: the method, server, directory and credentials, and a run
// of the publisher for each OK. The run is a job (RunJob) that gets a copy
// of what it reads (CRemotePublisher::BeginRun) and hands back what it
// sent and the messages it collected, taken in and shown on the window's
// thread once it is over; the progress line and bar follow it, the fields and OK wait, and Cancel (or
// Escape) stops it and leaves the dialog open with its fields. A run that
// succeeds closes the dialog with OK; after a failed or stopped one the user
// may correct the fields and press OK again.
class RemotePublishDialog : public QDialog {
    Q_OBJECT

public:
    // The publisher was prepared; its prompt shows the runs' messages. A
    // run's feedback goes to `feedback`, and an unexpected error of a run to
    // `prompt`.
    RemotePublishDialog(CRemotePublisher& publisher, const Profile& profile, const RememberedPasswords& passwords,
                        QueuedFeedback& feedback, UserPrompt& prompt, QWidget* parent = nullptr);
    ~RemotePublishDialog() override;

    bool IsRunning() const { return m_running; }
    // Stops a run and waits for it to end, and takes in what it sent; the
    // dialog stays open.
    void StopAndWait();

    // OK: a run starts (nothing while one goes on).
    void accept() override;
    // Cancel and Escape: a run stops; without one the dialog closes.
    void reject() override;

signals:
    // A run was stopped; the pictures it sent have their new times in the
    // publisher's data.
    void runStopped();

private:
    void CreateWidgets();
    void FillFields();
    void SetInitialFocus();
    void ConnectFeedback(QueuedFeedback& feedback);
    // Another method, server or user: the password box shows what the state holds now.
    void ShowPassword();
    using RunSlot = std::optional<RemoteRunOutcome>;
    // On the window's thread, once the run that fills slot is over (its
    // slot empty when it ended on an exception).
    void OnRunEnded(const std::shared_ptr<RunSlot>& slot);
    void SetRunning(bool running);
    void ShowPictures(int done, int toSend, qulonglong bytesSent, qulonglong bytesToSend);
    // After a failed run: the field the failure concerns, else OK.
    void FocusAfterFailure();

    CRemotePublisher& m_publisher;
    RemoteDialogState m_state;
    QueuedFeedback& m_feedback;
    UserPrompt& m_prompt;
    // The run's own stop request, apart from the job's: a stopped run still
    // hands back what it sent.
    std::shared_ptr<CancelFlag> m_cancel = std::make_shared<CancelFlag>();
    JobPool m_pool; // one run at a time, apart from the global pool's jobs
    std::shared_ptr<Job> m_job;
    std::shared_ptr<RunSlot> m_outcome; // of the latest run
    bool m_running = false;
    int m_fieldConcerned = -1; // a RemoteField, or -1

    QRadioButton* m_ftp = nullptr;
    QRadioButton* m_dav = nullptr;
    QLabel* m_project = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_progress = nullptr;
    QProgressBar* m_pictures = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
