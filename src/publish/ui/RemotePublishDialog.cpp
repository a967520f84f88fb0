/*
 * Runs one publishing job for each press of OK while the window goes on handling events. Edits in
 * the fields go straight into m_state; accept() hands the job what BeginRun() makes of them, and
 * the job reports progress as signals and leaves its outcome in a shared slot. OnRunEnded() takes
 * that outcome in, called either by the job's ended callback or by StopAndWait(). m_running admits
 * one run at a time, m_outcome tells the latest run from an earlier one, and m_cancel carries the
 * request to stop.
 */
#include "publish/ui/RemotePublishDialog.h"

#include "base/ui/CoreText.h"
#include "base/ui/JobRunner.h"
#include "publish/RemotePublisher.h"
#include "publish/RemoteSettings.h"
#include "publish/TransferProgressText.h"
#include "publish/ui/QueuedFeedback.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

RemotePublishDialog::RemotePublishDialog(CRemotePublisher& publisher, const Profile& profile,
                                         const RememberedPasswords& passwords, QueuedFeedback& feedback,
                                         UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_publisher(publisher), m_state(profile, passwords, publisher.GetData()), m_feedback(feedback),
      m_prompt(prompt)
{
    setWindowTitle(tr("Publish Remotely"));
    m_pool.setMaxThreadCount(1);
    // Comes first because the three calls below use the widgets made here.
    CreateWidgets();
    FillFields();
    ConnectFeedback(feedback);
    SetInitialFocus();
}

RemotePublishDialog::~RemotePublishDialog()
{
    // The run reports to the feedback, which its owner keeps only as long
    // as this dialog.
    m_cancel->Request();
    // Null until the first OK. The wait is needed because the work holds a bare pointer to the
    // feedback and the ended callback holds this.
    if (m_job) {
        m_job->Cancel();
        m_job->WaitUntilOver();
    }
}

void RemotePublishDialog::CreateWidgets()
{
    auto* transfer = new QGroupBox(tr("Transfer"), this);
    m_ftp = new QRadioButton(tr("FTP"), transfer);
    m_dav = new QRadioButton(tr("WebDAV"), transfer);
    auto* methods = new QHBoxLayout(transfer);
    methods->addWidget(m_ftp);
    methods->addWidget(m_dav);

    m_project = new QLabel(this);
    m_server = new QLineEdit(this);
    m_directory = new QLineEdit(this);
    m_user = new QLineEdit(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_server->setObjectName(QStringLiteral("server"));
    m_directory->setObjectName(QStringLiteral("directory"));
    m_user->setObjectName(QStringLiteral("user"));
    m_password->setObjectName(QStringLiteral("password"));
    auto* fields = new QFormLayout;
    fields->addRow(tr("Project:"), m_project);
    fields->addRow(tr("&Server:"), m_server);
    fields->addRow(tr("&Directory:"), m_directory);
    fields->addRow(tr("&Username:"), m_user);
    fields->addRow(tr("Pass&word:"), m_password);

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setMinimumWidth(360);
    m_pictures = new QProgressBar(this);
    m_pictures->setObjectName(QStringLiteral("pictures"));
    // Gives the bar its range and text before the first run.
    ShowPictures(0, 0, 0, 0);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &RemotePublishDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &RemotePublishDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(transfer);
    layout->addLayout(fields);
    layout->addWidget(m_progress);
    layout->addWidget(m_pictures);
    layout->addWidget(m_buttons);
}

// Copies the state into the widgets, then lets each edit flow back into the state. A method other
// than kFtpMethod selects WebDAV.
void RemotePublishDialog::FillFields()
{
    // Filled once: switching the method later keeps what the fields hold.
    const RemoteFields& fields = m_state.GetFields();
    m_project->setText(FromCoreText(m_publisher.GetData().projectName));
    (fields.method == kFtpMethod ? m_ftp : m_dav)->setChecked(true);
    m_server->setText(FromCoreText(fields.server));
    m_directory->setText(FromCoreText(fields.directory));
    m_user->setText(FromCoreText(fields.user));
    m_password->setText(FromCoreText(fields.password));
    // Connected after filling, so filling is no change of location.
    // A password belongs to the method, server and user it was typed for.
    connect(m_ftp, &QRadioButton::toggled, this, [this](bool ftp) {
        // Watching m_ftp is enough: the two buttons share a parent and exclude each other, so
        // picking either one toggles it.
        m_state.SetMethod(ftp ? kFtpMethod : kDavMethod);
        ShowPassword();
    });
    connect(m_server, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The state must change first, since ShowPassword() reads back the password that goes with
        // the new server.
        m_state.SetServer(ToCoreText(text));
        ShowPassword();
    });
    connect(m_directory, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_state.SetDirectory(ToCoreText(text)); });
    connect(m_user, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.SetUser(ToCoreText(text));
        ShowPassword();
    });
    // Also fires when ShowPassword() replaces the text, and then hands the state the text just
    // taken from it.
    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_state.SetPassword(ToCoreText(text)); });
}

void RemotePublishDialog::SetInitialFocus()
{
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    // Enter in a text field presses the default button.
    ok->setDefault(true);
    switch (m_state.GetInitialFocus()) {
    case RemoteDialogState::Focus::Server:
        m_server->setFocus();
        break;
    case RemoteDialogState::Focus::Username:
        m_user->setFocus();
        break;
    case RemoteDialogState::Focus::Password:
        m_password->setFocus();
        break;
    case RemoteDialogState::Focus::Ok:
        ok->setFocus();
        break;
    }
}

void RemotePublishDialog::ConnectFeedback(QueuedFeedback& feedback)
{
    connect(&feedback, &QueuedFeedback::progressText, m_progress, &QLabel::setText);
    connect(&feedback, &QueuedFeedback::picturesProgress, this, &RemotePublishDialog::ShowPictures);
    // Passing this as context makes the lambda run on the window's thread; without it, Qt would
    // call it directly on the thread that emits.
    connect(&feedback, &QueuedFeedback::waitCursor, this, [this](bool on) {
        if (on)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
    // Only noted here, because the fields are disabled during a run; FocusAfterFailure() uses it
    // afterwards.
    connect(&feedback, &QueuedFeedback::fieldConcerned, this, [this](int field) { m_fieldConcerned = field; });
}

void RemotePublishDialog::ShowPassword()
{
    const QString password = FromCoreText(m_state.GetFields().password);
    // Equal text is left alone, since setText() would move the cursor and drop the selection.
    if (m_password->text() != password)
        m_password->setText(password);
}

void RemotePublishDialog::ShowPictures(int done, int toSend, qulonglong bytesSent, qulonglong bytesToSend)
{
    // The bar follows the bytes, so it moves while a large picture goes.
    constexpr int kSteps = 1000;
    m_pictures->setRange(0, kSteps);
    // Multiplying before dividing keeps the fraction: 1500 of 6000 bytes gives 250 of 1000 steps.
    // Bytes beyond the total count as the total, so the value stays within the range. With no
    // bytes to send, the picture counts decide: 3 of 8 gives 375, and 0 of 0 gives 0.
    if (bytesToSend > 0)
        m_pictures->setValue(static_cast<int>(std::min<qulonglong>(bytesSent, bytesToSend) * kSteps / bytesToSend));
    else
        m_pictures->setValue(toSend > 0 ? done * kSteps / toSend : 0);
    TransferProgress progress;
    progress.picturesDone = done;
    progress.picturesToSend = toSend;
    progress.bytesSent = bytesSent;
    progress.bytesToSend = bytesToSend;
    m_pictures->setFormat(
        FromCoreText(FormatTransferProgress(progress)).replace(QLatin1Char('%'), QLatin1String("%%")));
}

void RemotePublishDialog::FocusAfterFailure()
{
    QWidget* field = nullptr;
    switch (m_fieldConcerned) {
    case static_cast<int>(RemoteField::Server):
        field = m_server;
        break;
    case static_cast<int>(RemoteField::Directory):
        field = m_directory;
        break;
    case static_cast<int>(RemoteField::User):
        field = m_user;
        break;
    case static_cast<int>(RemoteField::Password):
        field = m_password;
        break;
    default:
        field = m_buttons->button(QDialogButtonBox::Ok);
        break;
    }
    // The field must be enabled again by now, as a disabled widget takes no focus; OnRunEnded()
    // therefore calls SetRunning(false) first.
    field->setFocus();
    // Null for the OK button, so text is selected only in a field, where typing then replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void RemotePublishDialog::accept()
{
    if (m_running)
        return;
    // The runs share this flag, so a stop asked of the previous run would otherwise still count
    // for this one.
    m_cancel->Clear();
    // Matches no field, so a failure that names none puts the focus on OK and not on the last
    // failure's field.
    m_fieldConcerned = -1;
    ShowPictures(0, 0, 0, 0);
    SetRunning(true);
    // Each run has a slot of its own, held by the work, the ended callback and m_outcome, so a
    // late callback cannot take in another run's outcome.
    auto slot = std::make_shared<RunSlot>();
    m_outcome = slot;
    JobOptions options;
    options.name = "Publish Remotely";
    options.prompt = &m_prompt;
    options.pool = &m_pool;
    options.ended = [this, slot] { OnRunEnded(slot); };
    // BeginRun() is called here, on the window's thread, as the lambda is built. The work moves
    // its order away, so it can run only once.
    auto work = [order = m_publisher.BeginRun(m_state.GetFields()), feedback = &m_feedback, cancel = m_cancel,
                 slot](Job&) mutable {
        *slot = CRemotePublisher::Transfer(std::move(order), *feedback, cancel.get());
        return true;
    };
    // The outcome travels through the slot, which leaves the result callback nothing to do.
    m_job = RunJob(
        this, std::move(work), [](bool) {}, std::move(options));
}

void RemotePublishDialog::reject()
{
    if (m_running) {
        // Only a request: the dialog stays busy until the run has ended and OnRunEnded() enables
        // the fields.
        m_cancel->Request();
        return;
    }
    QDialog::reject();
}

void RemotePublishDialog::StopAndWait()
{
    if (!m_running)
        return;
    m_cancel->Request();
    m_job->WaitUntilOver();
    // Takes the outcome in without relying on the ended callback, which finds m_running false if
    // it comes later.
    OnRunEnded(m_outcome);
}

void RemotePublishDialog::OnRunEnded(const std::shared_ptr<RunSlot>& slot)
{
    // StopAndWait may have taken the run's end already.
    if (!m_running || slot != m_outcome)
        return;
    // Precedes EndRun(), so a second call for this slot returns above and cannot move the outcome
    // out twice.
    SetRunning(false);
    // A run that ended on an exception sent nothing the data keeps; the
    // runner shows its error after this.
    const bool ok = slot->has_value() && m_publisher.EndRun(std::move(**slot));
    if (ok) {
        // The base class is named because this class's own accept() would start another run.
        QDialog::accept();
        return;
    }
    if (m_publisher.WasCancelled())
        emit runStopped();
    // Enter then starts another run, or the user mends the field first;
    // it never lands on Cancel.
    FocusAfterFailure();
}

void RemotePublishDialog::SetRunning(bool running)
{
    m_running = running;
    for (QWidget* field : std::initializer_list<QWidget*>{m_ftp, m_dav, m_server, m_directory, m_user, m_password})
        field->setEnabled(!running);
    // Cancel stays enabled, being what stops a run, and takes the focus below.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!running);
    if (running)
        m_buttons->button(QDialogButtonBox::Cancel)->setFocus();
    else
        m_progress->clear();
}
