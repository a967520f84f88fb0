/*
 * Checks how start-up arguments become a CCommandLineInfo and what the program then does with
 * them. A table of argument lists goes straight through ParseCommandLine. Exit codes, output
 * streams and a possible hang are checked on the built program in a child process, while the
 * unreadable document runs CSlidewrightApp inside the test's own process, where its window can be
 * inspected. Message answers queued through UiHooks outlive a single call, so cleanup demands that
 * none is left over.
 */
#include "app/CommandLine.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/SlidewrightApp.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "model/SlidewrightDoc.h"
#include "support/TempDir.h"
#include "support/WatchedFifo.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

// QTest keeps table cells as QVariant, so the enum must be a known metatype before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(CCommandLineInfo::Action)

// What each start-up line asks for.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test function and each data row, so a leftover answer is charged
    // to the row that left it.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void lines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CCommandLineInfo::Action>("action");
        QTest::addColumn<QString>("fileName");
        using A = CCommandLineInfo;
        // Relative names are expected back as absolute ones, so the expected paths are built from
        // the working folder at run time.
        const QString here = QDir::currentPath();
        // clang-format off
        QTest::addRow("nothing")            << QStringList{}                                  << A::OpenOrNew   << QString();
        QTest::addRow("a document")         << QStringList{"/tmp/show.rps"}                   << A::OpenOrNew   << "/tmp/show.rps";
        QTest::addRow("relative")           << QStringList{"show.rps"}                        << A::OpenOrNew   << here + "/show.rps";
        QTest::addRow("print")              << QStringList{"--print", "/tmp/show.rps"}        << A::Print       << "/tmp/show.rps";
        QTest::addRow("print without file") << QStringList{"--print"}                         << A::Invalid     << QString();
        QTest::addRow("automation")         << QStringList{"/Automation"}                     << A::OpenOrNew   << QString();
        // The switch has no effect on the action, and the name after it is still taken as the
        // document.
        QTest::addRow("embedding")          << QStringList{"-Embedding", "/tmp/show.rps"}     << A::OpenOrNew   << "/tmp/show.rps";
        QTest::addRow("long automation")    << QStringList{"--automation"}                    << A::OpenOrNew   << QString();
        QTest::addRow("dde")                << QStringList{"/dde"}                            << A::OpenOrNew   << QString();
        QTest::addRow("help")               << QStringList{"--help"}                          << A::ShowHelp    << QString();
        QTest::addRow("version")            << QStringList{"--version"}                       << A::ShowVersion << QString();
        QTest::addRow("unknown option")     << QStringList{"--bogus"}                         << A::Invalid     << QString();
        // An invalid line yields no file name, not even the first of the two given.
        QTest::addRow("two documents")      << QStringList{"/tmp/a.rps", "/tmp/b.rps"}        << A::Invalid     << QString();
        QTest::addRow("dash name after --") << QStringList{"--", "-odd.rps"}                  << A::OpenOrNew   << here + "/-odd.rps";
        // clang-format on
    }

    void lines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CCommandLineInfo::Action, action);
        QFETCH(QString, fileName);
        // The rows leave out the program name, which ParseCommandLine expects as the first
        // element.
        arguments.prepend("slidewright");
        const CCommandLineInfo info = ParseCommandLine(arguments);
        QCOMPARE(info.action, action);
        QCOMPARE(info.fileName, fileName);
        // Compares two booleans, so a refused line without an error text fails, and so does an
        // accepted line with one.
        QCOMPARE(info.error.isEmpty(), action != CCommandLineInfo::Invalid);
    }

    // Answered by the program itself, without a display.
    void answersWithoutADisplay()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform inherited from the test run, such as offscreen, would let a GUI start succeed
        // and hide that the answer needed one.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(environment);
        program.start(SW_BINARY_DIR "/src/slidewright", {"--version"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().startsWith("slidewright 1.9."));

        // The finished QProcess is started again and keeps the environment set above.
        program.start(SW_BINARY_DIR "/src/slidewright", {"--bogus"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(program.readAllStandardError().contains("unknown option --bogus"));
    }

    // A document that cannot be opened is reported, and the editor comes up
    // with a new document all the same.
    void badDocumentStartsWithANewOne()
    {
        TempDir dir;
        const auto bad = dir.WriteText("bad.rps", "not a compound file");
        const CCommandLineInfo info = ParseCommandLine({"slidewright", QString::fromStdString(bad.string())});
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        bool shown = false;
        // A value the document never has: if the timer finds no frame, the comparison with the
        // empty path fails.
        std::string pathName = "none";
        QObject watch;
        // Queued before Run because quit() only ends an event loop that is already running. As
        // watch is declared after the captured locals, it is destroyed before them, and a callback
        // still pending then is dropped.
        QTimer::singleShot(0, &watch, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* frame = qobject_cast<CMainFrame*>(widget)) {
                    shown = frame->isVisible();
                    pathName = frame->Session().Document().GetPathName();
                }
            }
            QApplication::quit();
        });
        // The application object is a temporary, gone after this statement, so the window's state
        // is recorded inside the timer.
        QCOMPARE(CSlidewrightApp().Run(info), 0);
        const QStringList messages = UiHooks::TakeShownMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("Failed to open document"), qPrintable(messages[0]));
        QVERIFY(shown);
        QCOMPARE(pathName, std::string());
    }

    // The editor started on a FIFO reports it at once instead of waiting for
    // a writer. No answer is queued in the started editor, so it ends at its
    // message with that text; one that waited would be stopped here.
    void fifoOnTheCommandLineIsRefused()
    {
        TempDir dir;
        const WatchedFifo fifo(dir.File("show.rps"), std::chrono::seconds(20));
        const auto runtime = dir.File("runtime");
        std::filesystem::create_directory(runtime);
        // create_directory leaves the mode to the umask, often giving 0755, while Qt expects a
        // runtime folder that only its owner can enter.
        chmod(runtime.c_str(), 0700);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.File("config").string()));
        environment.insert("SW_UNANSWERED_DIALOGS", "fail");
        program.setProcessEnvironment(environment);
        // Runs in the child between fork and exec, so the limit holds for the editor and not for
        // the test process.
        program.setChildProcessModifier([] {
            const rlimit noCore{0, 0}; // its end at the unanswered message leaves no core file
            setrlimit(RLIMIT_CORE, &noCore);
        });
        program.start(SW_BINARY_DIR "/src/slidewright", {QString::fromStdString(fifo.Path().string())});
        const bool ended = program.waitForFinished(15000);
        // QVERIFY2 returns from the function on failure, so a hanging editor is killed and reaped
        // before the result is checked.
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        QVERIFY2(ended, "the editor waited on the FIFO");
        const QByteArray said = program.readAllStandardError();
        // The text is checked rather than the exit code, because the editor ends abnormally at its
        // unanswered message.
        QVERIFY2(said.contains(fifo.Path().string().c_str() + QByteArray(" is not a regular file")), said.constData());
    }
};

// Supplies the main function and the QApplication that the in-process test relies on.
QTEST_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
