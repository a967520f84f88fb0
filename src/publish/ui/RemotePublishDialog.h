#pragma once

#include "base/CancelFlag.h"
#include "publish/RemoteDialogState.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QThreadPool>

class CRemotePublisher;
class Profile;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QueuedFeedback;
class RememberedPasswords;
class WorkerPrompt;

// Publish Remotely: the method, server, directory and credentials, and a run
// of the publisher for each OK. The run goes on a worker thread; the
// progress line and bar follow it, the fields and OK wait, and Cancel (or
// Escape) stops it and leaves the dialog open with its fields. A run that
// succeeds closes the dialog with OK; after a failed or stopped one the user
// may correct the fields and press OK again.
class RemotePublishDialog : public QDialog {
    Q_OBJECT

public:
    // The publisher's feedback and prompt are `feedback` and `prompt`; it was
    // prepared, and its profile may be used from its worker.
    RemotePublishDialog(CRemotePublisher& publisher, const Profile& profile, const RememberedPasswords& passwords,
                        QueuedFeedback& feedback, WorkerPrompt& prompt, QWidget* parent = nullptr);
    ~RemotePublishDialog() override;

    bool IsRunning() const { return m_running; }
    // Stops a run and waits for it to end (the window's queued calls are
    // handled meanwhile); the dialog stays open.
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
    void OnRunEnded();
    void SetRunning(bool running);
    void WaitForWorker();
    void ShowPictures(int done, int toSend, qulonglong bytesSent, qulonglong bytesToSend);
    // After a failed run: the field the failure concerns, else OK.
    void FocusAfterFailure();

    CRemotePublisher& m_publisher;
    RemoteDialogState m_state;
    WorkerPrompt& m_prompt;
    CancelFlag m_cancel;
    QThreadPool m_worker;
    QFutureWatcher<bool> m_run;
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
