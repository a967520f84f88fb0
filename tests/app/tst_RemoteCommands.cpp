#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/RemoteCommands.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "publish/DocumentPublishing.h"
#include "publish/RemotePublisher.h"
#include "publish/ui/QueuedFeedback.h"
#include "publish/ui/RemotePublishDialog.h"
#include "support/ApacheDavTestServer.h"
#include "support/ChildProcess.h"
#include "support/DavTestServer.h"
#include "support/FtpTestServer.h"
#include "support/PictureFixtures.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Command;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLineEdit* Field(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// A saved show of `count` JPEG pictures, open in a frame.
struct Show {
    Show(MemoryProfile& profile, int count) : frame(profile)
    {
        std::vector<CRealPixRecord> records;
        for (int i = 0; i < count; ++i) {
            const auto path = dir.File("p" + std::to_string(i) + ".jpg");
            WriteJpeg(path, 8, 8);
            records.push_back(MakeRecord(RecordKind::JpegPicture, 1000, path.string()));
        }
        WriteDocument(dir.File("show.rps").string(), records);
        QVERIFY(frame.Session().OpenDocument(Q(dir.File("show.rps").string())));
    }
    // Rows that carry an upload stamp.
    int StampedRows()
    {
        const RecordRows& rows = frame.Session().Document().GetRows();
        int stamped = 0;
        for (int row = 0; row < rows.GetRecordCount(); ++row)
            stamped += rows.GetRowStamp(row) != 0 ? 1 : 0;
        return stamped;
    }

    TempDir dir;
    CMainFrame frame;
};

void UseServer(MemoryProfile& profile, const char* method, const std::string& host, const std::string& user = "")
{
    profile.WriteProfileString("Settings", "Transfer", method);
    profile.WriteProfileString(method, "Server", host);
    profile.WriteProfileString(method, "User", user);
    // One connection: the pictures go one after another.
    profile.WriteProfileInt("Publish", "Connections", 1);
}

// Presses OK and waits for the run to end.
void RunOnce(QDialog& dialog)
{
    auto& remote = static_cast<RemotePublishDialog&>(dialog);
    remote.accept();
    QVERIFY(remote.IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!remote.IsRunning(), 60000);
}

// The pictures whose send ended, as the bar shows them ("3 of 50 pictures, ...").
int PicturesDone(QProgressBar* bar)
{
    const auto match = QRegularExpression("^(\\d+) of ").match(bar->text());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Publishes with the fields as the profile fills them; the dialog closes
// with OK and the message that says where the page is gets OK.
void Publish(Show& show, const QString& password = {})
{
    UiHooks::QueueMessageAnswer(QMessageBox::Ok);
    UiHooks::QueueDialogFiller([password](QDialog& dialog) {
        if (!password.isEmpty())
            Field(dialog, "password")->setText(password);
        RunOnce(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    });
    QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
}

int PicturePuts(const DavTestServer& server)
{
    const auto paths = server.AcceptedPaths("PUT");
    return int(std::count_if(paths.begin(), paths.end(),
                             [](const std::string& path) { return path.find("/image/") != std::string::npos; }));
}

// The delaying proxy in front of a server, as a far server is reached.
class DelayProxy {
public:
    DelayProxy(int target, int delayMs)
    {
        m_port = StartOnFreePort([&](int port) {
            m_process = std::make_unique<ChildProcess>(
                std::vector<std::string>{"/usr/bin/python3", ServerScript("delay_proxy.py"), std::to_string(port),
                                         std::to_string(target), std::to_string(delayMs)},
                m_log.File("proxy.log").string());
            m_process->WaitForPort(port);
        });
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    TempDir m_log;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};

// How late a 50 ms timer fires, at worst, while it runs.
class LatenessProbe {
public:
    static constexpr int kPeriodMs = 50;
    LatenessProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_worst = std::max(m_worst, now - m_due);
            m_due = now + kPeriodMs;
            ++m_ticks;
        });
        m_clock.start();
        m_due = kPeriodMs;
        m_timer.start(kPeriodMs);
    }
    qint64 WorstMs() const { return m_worst; }
    int Ticks() const { return m_ticks; }
    qint64 ElapsedMs() const { return m_clock.elapsed(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_due = 0;
    qint64 m_worst = 0;
    int m_ticks = 0;
};

// The window's profile (QSettings) is a store used from one thread only:
// this one counts the calls made from any other.
class ThreadCheckedProfile : public MemoryProfile {
public:
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override
    {
        Check();
        return MemoryProfile::GetProfileInt(section, key, defaultValue);
    }
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override
    {
        Check();
        return MemoryProfile::GetProfileString(section, key, defaultValue);
    }
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override
    {
        Check();
        MemoryProfile::WriteProfileInt(section, key, value);
    }
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override
    {
        Check();
        MemoryProfile::WriteProfileString(section, key, value);
    }
    mutable int callsElsewhere = 0;

private:
    void Check() const { callsElsewhere += QThread::currentThread() != m_thread ? 1 : 0; }
    QThread* m_thread = QThread::currentThread();
};

// Feedback whose progress line fails: the run ends on an exception.
class BrokenFeedback : public QueuedFeedback {
public:
    void SetProgressText(const std::string& text) override
    {
        // The run's end empties the line while the exception unwinds.
        if (!text.empty())
            throw std::runtime_error("the progress line broke");
    }
};

} // namespace

// Publish Remotely from the editor against real WebDAV and FTP servers on
// this machine, with the dialog answered as a user would.
class TestRemoteCommands : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void focusStartsOnTheFirstEmptyField_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << "server";
        QTest::newRow("no server, a user") << ""
                                           << "bob"
                                           << "server";
        QTest::newRow("a server, no user") << "example.org"
                                           << ""
                                           << "user";
        QTest::newRow("no password") << "example.org"
                                     << "bob"
                                     << "password";
    }
    void focusStartsOnTheFirstEmptyField()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, focus);
        MemoryProfile profile;
        profile.WriteProfileString("Settings", "Transfer", "DAV");
        profile.WriteProfileString("DAV", "Server", server.toStdString());
        profile.WriteProfileString("DAV", "User", user.toStdString());
        Show show(profile, 1);
        QString focused;
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            QCOMPARE(Field(dialog, "server")->text(), server);
            QCOMPARE(Field(dialog, "user")->text(), user);
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QCOMPARE(focused, focus);
        QCOMPARE(show.StampedRows(), 0);
    }

    // A second run sends nothing; another server clears the password and
    // sends every picture again.
    void davRunsSendWhatTheServerLacks()
    {
        DavTestServer server;
        MemoryProfile profile;
        UseServer(profile, "DAV", server.Host());
        Show show(profile, 3);

        Publish(show);
        QCOMPARE(PicturePuts(server), 3);
        QVERIFY(std::filesystem::exists(server.Root() / "show" / "show.rp"));
        QVERIFY(std::filesystem::exists(server.Root() / "show" / "image" / "p2.jpg"));
        QCOMPARE(show.StampedRows(), 3);
        QVERIFY(show.frame.Session().Document().IsModified());
        // The new stamps are one step of the history.
        QCOMPARE(show.frame.Session().History().UndoText(), QString("Publish Remotely"));

        Publish(show);
        QCOMPARE(PicturePuts(server), 3);

        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QLineEdit* password = Field(dialog, "password");
            password->setText("typed");
            Field(dialog, "server")->setText(Q(server.Host()) + "x");
            QCOMPARE(password->text(), QString());
            password->setText("typed");
            Field(dialog, "server")->setText(Q(server.Host()));
            QCOMPARE(password->text(), QString());
            RunOnce(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QCOMPARE(PicturePuts(server), 6);

        // Another directory is another place too.
        std::filesystem::create_directory(server.Root() / "pub");
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            Field(dialog, "directory")->setText("pub");
            RunOnce(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QCOMPARE(PicturePuts(server), 9);
        QVERIFY(std::filesystem::exists(server.Root() / "pub" / "show" / "image" / "p0.jpg"));

        show.frame.Session().History().Undo();
        QCOMPARE(show.StampedRows(), 0);
    }

    // A failed run shows its message and keeps the dialog open with its fields.
    void failedRunKeepsTheDialogOpen()
    {
        DavTestServer server;
        MemoryProfile profile;
        UseServer(profile, "DAV", "127.0.0.1:1");
        Show show(profile, 1);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok); // published
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            RunOnce(dialog);
            QVERIFY(dialog.isVisible());
            QCOMPARE(Field(dialog, "server")->text(), QString("127.0.0.1:1"));
            // No server answered there: the focus is on its field, not on Cancel.
            QCOMPARE(dialog.focusWidget(), Field(dialog, "server"));
            QVERIFY(Field(dialog, "server")->isEnabled());
            const QStringList shown = UiHooks::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith("Sorry, cannot connect to DAV"), qPrintable(shown.front()));
            // Corrected, OK again runs from the start.
            Field(dialog, "server")->setText(Q(server.Host()));
            RunOnce(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QCOMPARE(PicturePuts(server), 1);
        QCOMPARE(show.StampedRows(), 1);
    }

    // A picture the server refuses: the others arrive, the message names the
    // image folder, and Cancel then leaves the rows' stamps as they were.
    void cancelAfterAFailedRunKeepsTheStamps()
    {
        DavTestServer::Options options;
        options.readOnlyPrefix = "/show/image/p1";
        DavTestServer server(options);
        MemoryProfile profile;
        UseServer(profile, "DAV", server.Host());
        Show show(profile, 3);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            RunOnce(dialog);
            QVERIFY(dialog.isVisible());
            const QStringList shown = UiHooks::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith("Sorry, failed to transfer image(s) to directory:"),
                     qPrintable(shown.front()));
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QCOMPARE(PicturePuts(server), 2);
        QCOMPARE(show.StampedRows(), 0);
        QVERIFY(!show.frame.Session().History().CanUndo());
    }

    // FTP: the password that logged in is remembered while the program runs,
    // never in the profile; the next dialog offers it and starts on OK.
    void ftpRunRemembersThePassword()
    {
        FtpTestServer server;
        // The runs are jobs with a copy of what they read: the profile is
        // used on the window's thread alone.
        ThreadCheckedProfile profile;
        UseServer(profile, "FTP", server.Host(), "alice");
        Show show(profile, 2);
        Publish(show, "secret");
        QVERIFY(std::filesystem::exists(server.Root() / "show" / "image" / "p1.jpg"));
        QCOMPARE(show.StampedRows(), 2);
        for (const char* key : {"Server", "Dir", "User", "Password", "Pass"})
            QVERIFY(profile.GetProfileString("FTP", key, "") != "secret");

        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QCOMPARE(Field(dialog, "password")->text(), QString("secret"));
            auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QCOMPARE(dialog.focusWidget(), ok);
            RunOnce(dialog);
        });
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        const auto uploads = server.Uploads();
        QCOMPARE(std::count_if(uploads.begin(), uploads.end(),
                               [](const std::string& path) { return path.find("image/") != std::string::npos; }),
                 2);
        QCOMPARE(std::count(uploads.begin(), uploads.end(), "show/show.rp"), 2);
        QCOMPARE(profile.callsElsewhere, 0);
    }

    // An exception the run throws ends the job, not the program: the user
    // reads it in a message, and the dialog is ready for another OK.
    void aRunsExceptionReachesTheUserAsAMessage()
    {
        MemoryProfile profile;
        UseServer(profile, "FTP", "127.0.0.1:1");
        RecordingPrompt prompt;
        CSlidewrightDoc document(prompt);
        QVERIFY(document.OnNewDocument());
        DocumentPublishing publishing(document);
        BrokenFeedback feedback;
        RememberedPasswords passwords;
        CRemotePublisher publisher(publishing, profile, prompt, feedback, passwords);
        QVERIFY(publisher.Prepare());
        RemotePublishDialog dialog(publisher, profile, passwords, feedback, prompt);
        RunOnce(dialog);
        QCOMPARE(prompt.errors, std::vector<std::string>{
                                    "Publish Remotely stopped on an unexpected error:\n\nthe progress line broke"});
        QVERIFY(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        publisher.Finish(false);
    }

    // A password goes only where it was typed for: after an FTP run with a
    // password, WebDAV to another server starts with an empty box, and the
    // other server never sees the FTP password. Its own refusal says so and
    // puts the focus on the password; the run that works says where the page
    // is and opens it on request.
    void passwordsGoOnlyWhereTheyWereGiven()
    {
        FtpTestServer ftp;
        ApacheDavTestServer apache({"bob", "apache-pw"});
        MemoryProfile profile;
        UseServer(profile, "FTP", ftp.Host(), "alice");
        Show show(profile, 2);
        Publish(show, "secret");
        UiHooks::TakeShownMessages();
        RecordingLauncher launcher;
        show.frame.Session().Remote().SetLauncher(&launcher);

        UiHooks::QueueMessageAnswer(QMessageBox::Ok);   // the refusal
        UiHooks::QueueMessageAnswer(QMessageBox::Open); // published: open the page
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QLineEdit* password = Field(dialog, "password");
            QCOMPARE(password->text(), QString("secret"));
            for (QRadioButton* method : dialog.findChildren<QRadioButton*>()) {
                if (method->text() == "WebDAV")
                    method->click();
            }
            QCOMPARE(password->text(), QString());
            Field(dialog, "server")->setText(Q(apache.Host()));
            Field(dialog, "user")->setText("bob");
            QCOMPARE(password->text(), QString());
            RunOnce(dialog);
            QVERIFY(dialog.isVisible());
            const QStringList shown = UiHooks::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().endsWith("\n\nThe server refused the user name or password."),
                     qPrintable(shown.front()));
            QCOMPARE(dialog.focusWidget(), password);
            password->setText("apache-pw");
            RunOnce(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        const std::string page = "http://" + apache.Host() + "/show/index.html";
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{"Published to\n" + Q(page)});
        QCOMPARE(launcher.links, std::vector<std::string>{page});
        QVERIFY(std::filesystem::exists(apache.Root() / "show" / "image" / "p1.jpg"));

        // Every Authorization header Apache received names bob, with no
        // password or his own.
        int withPassword = 0;
        for (const std::string& header : apache.Authorizations()) {
            if (header.empty())
                continue;
            QVERIFY2(header.rfind("Basic ", 0) == 0, header.c_str());
            const QByteArray credentials = QByteArray::fromBase64(QByteArray::fromStdString(header.substr(6)));
            QVERIFY2(credentials == "bob:" || credentials == "bob:apache-pw", credentials.constData());
            withPassword += credentials == "bob:apache-pw" ? 1 : 0;
        }
        QVERIFY(withPassword > 0);

        // WebDAV's password is kept as FTP's is, for its own three only.
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QCOMPARE(Field(dialog, "password")->text(), QString("apache-pw"));
            Field(dialog, "user")->setText("alice");
            QCOMPARE(Field(dialog, "password")->text(), QString());
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
    }

    // Escape during a long run over a slow link stops it; the pictures sent
    // keep their stamps, the dialog stays open, and the window's event loop
    // ran throughout.
    void escapeStopsARunAndTheWindowStaysResponsive()
    {
        constexpr int kPictures = 50;
        DavTestServer server;
        DelayProxy link(server.Port(), 40);
        MemoryProfile profile;
        UseServer(profile, "DAV", link.Host());
        Show show(profile, kPictures);

        int stampedAtStop = -1;
        qint64 worstLateness = -1;
        int ticks = 0;
        qint64 runMs = 0;
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            auto& remote = static_cast<RemotePublishDialog&>(dialog);
            auto* bar = dialog.findChild<QProgressBar*>("pictures");
            const LatenessProbe probe;
            remote.accept();
            QTRY_VERIFY_WITH_TIMEOUT(PicturesDone(bar) >= 3, 60000);
            // Pictures and bytes alike.
            QVERIFY2(
                QRegularExpression("^\\d+ of 50 pictures, \\d+\\.\\d of \\d+\\.\\d KB$").match(bar->text()).hasMatch(),
                qPrintable(bar->text()));
            QVERIFY(!Field(dialog, "server")->isEnabled());
            QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
            QVERIFY(!dialog.findChild<QLabel*>("progress")->text().isEmpty());
            // With SW_SCREENSHOT_DIR set, the dialog is photographed during the run.
            const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                QVERIFY(dialog.grab().save(QDir(folder).filePath("dialog-remote.png")));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!remote.IsRunning(), 60000);
            worstLateness = probe.WorstMs();
            ticks = probe.Ticks();
            runMs = probe.ElapsedMs();
            QVERIFY(dialog.isVisible());
            QVERIFY(Field(dialog, "server")->isEnabled());
            QCOMPARE(Field(dialog, "server")->text(), Q(link.Host()));
            stampedAtStop = show.StampedRows();
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        QVERIFY2(stampedAtStop >= 3 && stampedAtStop < kPictures, qPrintable(QString::number(stampedAtStop)));
        // The send in flight at the stop may have arrived unanswered: it is not stamped.
        const int arrived = PicturePuts(server);
        QVERIFY2(stampedAtStop == arrived || stampedAtStop == arrived - 1, qPrintable(QString::number(arrived)));
        // Cancel after the stop keeps what was sent.
        QCOMPARE(show.StampedRows(), stampedAtStop);
        // A run on the window's thread would serve no tick until its end; the
        // lateness itself is a measurement (a loaded machine delays timers),
        // not a pass mark.
        qInfo("worst lateness of a 50 ms timer during the run: %lld ms over %d ticks in %lld ms", worstLateness, ticks,
              runMs);
        QVERIFY2(ticks >= std::max<qint64>(1, runMs / 500), qPrintable(QString::number(ticks)));
    }

    // Closing the main window during a run asks first, then stops the run
    // and waits for it.
    void closingTheWindowStopsARun()
    {
        DavTestServer server;
        DelayProxy link(server.Port(), 40);
        MemoryProfile profile;
        UseServer(profile, "DAV", link.Host());
        Show show(profile, 30);
        show.frame.show();
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            auto& remote = static_cast<RemotePublishDialog&>(dialog);
            remote.accept();
            QTRY_VERIFY_WITH_TIMEOUT(PicturesDone(dialog.findChild<QProgressBar*>("pictures")) >= 2, 60000);
            // Keep publishing: the window stays.
            UiHooks::QueueMessageAnswer(QMessageBox::No);
            QVERIFY(!show.frame.close());
            QVERIFY(remote.IsRunning());
            // Stop, and do not save the new stamps.
            UiHooks::QueueMessageAnswer(QMessageBox::Yes);
            UiHooks::QueueMessageAnswer(QMessageBox::No);
            QVERIFY(show.frame.close());
            QVERIFY(!remote.IsRunning());
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(TriggerAction(ActionOf(show.frame, PublishRemotely)));
        const int arrived = PicturePuts(server);
        const int stamped = show.StampedRows();
        QVERIFY2(stamped >= 2 && stamped < 30, qPrintable(QString::number(stamped)));
        QVERIFY2(stamped == arrived || stamped == arrived - 1, qPrintable(QString::number(arrived)));
    }

    // The history is the one writer of the modified flag: edits, Undo, Redo,
    // Save and both publishers change it only through the history's clean
    // step, and a change of the rows or a publisher's mark outside the
    // steps leaves it alone. The title's mark follows it.
    void onlyTheHistoryChangesTheModifiedFlag()
    {
        DavTestServer server;
        MemoryProfile profile;
        UseServer(profile, "DAV", server.Host());
        Show show(profile, 2);
        CMainFrame& frame = show.frame;
        CSlidewrightDoc& document = frame.Session().Document();
        RecordRows& rows = document.GetRows();
        const QString script = Q(show.dir.File("show.rp").string());
        const auto trigger = [&frame](int command) {
            return [&frame, command] { QVERIFY(TriggerAction(ActionOf(frame, command))); };
        };
        const auto publishLocally = [&frame, script] {
            UiHooks::QueueFileAnswer(script);
            QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        };
        struct Step {
            const char* name;
            std::function<void()> run;
            bool modified;
            int stampedRows;
        };
        const Step steps[] = {
            {"opened", [] {}, false, 0},
            {"a row changed outside the steps", [&rows] { rows.SetRowValue(0, rows.GetRowStamp(0)); }, false, 0},
            {"a publisher's mark outside the steps", [&document] { DocumentPublishing(document).SetModified(); }, false,
             0},
            {"insert", trigger(InsertFadeIn), true, 0},
            {"undo", trigger(EditUndo), false, 0},
            {"redo", trigger(EditRedo), true, 0},
            {"save", trigger(FileSave), false, 0},
            {"publish locally, a new script path", publishLocally, true, 0},
            {"save after publishing locally", trigger(FileSave), false, 0},
            {"publish locally to the same path", publishLocally, false, 0},
            {"publish remotely, new stamps", [&show] { Publish(show); }, true, 2},
            {"undo the stamps", trigger(EditUndo), false, 0},
            {"redo the stamps", trigger(EditRedo), true, 2},
            {"save the stamps", trigger(FileSave), false, 2},
            {"publish remotely, no new stamps", [&show] { Publish(show); }, false, 2},
        };
        for (const Step& step : steps) {
            step.run();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QVERIFY2(document.IsModified() == step.modified, step.name);
            QVERIFY2(frame.isWindowModified() == step.modified, step.name);
            QVERIFY2(show.StampedRows() == step.stampedRows, step.name);
            QVERIFY2(!document.MarksItself(), step.name);
        }
        QCOMPARE(document.GetPublishedScript(), script.toStdString());
        QCOMPARE(frame.Session().History().UndoText(), QString("Publish Remotely"));
    }
};

QTEST_MAIN(TestRemoteCommands)
#include "tst_RemoteCommands.moc"
