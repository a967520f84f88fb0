#include "app/CommandLine.h"

#include <QDir>
#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(CCommandLineInfo::Action)

// What each start-up line asks for.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CCommandLineInfo::Action>("action");
        QTest::addColumn<QString>("fileName");
        using A = CCommandLineInfo;
        const QString here = QDir::currentPath();
        // clang-format off
        QTest::addRow("nothing")            << QStringList{}                                  << A::OpenOrNew   << QString();
        QTest::addRow("a document")         << QStringList{"/tmp/show.rps"}                   << A::OpenOrNew   << "/tmp/show.rps";
        QTest::addRow("relative")           << QStringList{"show.rps"}                        << A::OpenOrNew   << here + "/show.rps";
        QTest::addRow("print")              << QStringList{"--print", "/tmp/show.rps"}        << A::Print       << "/tmp/show.rps";
        QTest::addRow("print without file") << QStringList{"--print"}                         << A::Invalid     << QString();
        QTest::addRow("automation")         << QStringList{"/Automation"}                     << A::OpenOrNew   << QString();
        QTest::addRow("embedding")          << QStringList{"-Embedding", "/tmp/show.rps"}     << A::OpenOrNew   << "/tmp/show.rps";
        QTest::addRow("long automation")    << QStringList{"--automation"}                    << A::OpenOrNew   << QString();
        QTest::addRow("dde")                << QStringList{"/dde"}                            << A::OpenOrNew   << QString();
        QTest::addRow("help")               << QStringList{"--help"}                          << A::ShowHelp    << QString();
        QTest::addRow("version")            << QStringList{"--version"}                       << A::ShowVersion << QString();
        QTest::addRow("unknown option")     << QStringList{"--bogus"}                         << A::Invalid     << QString();
        QTest::addRow("two documents")      << QStringList{"/tmp/a.rps", "/tmp/b.rps"}        << A::Invalid     << QString();
        QTest::addRow("dash name after --") << QStringList{"--", "-odd.rps"}                  << A::OpenOrNew   << here + "/-odd.rps";
        // clang-format on
    }

    void lines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CCommandLineInfo::Action, action);
        QFETCH(QString, fileName);
        arguments.prepend("slidewright");
        const CCommandLineInfo info = ParseCommandLine(arguments);
        QCOMPARE(info.action, action);
        QCOMPARE(info.fileName, fileName);
        QCOMPARE(info.error.isEmpty(), action != CCommandLineInfo::Invalid);
    }

    // Answered by the program itself, without a display.
    void answersWithoutADisplay()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(environment);
        program.start(SW_BINARY_DIR "/src/slidewright", {"--version"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().startsWith("slidewright 1.9."));

        program.start(SW_BINARY_DIR "/src/slidewright", {"--bogus"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(program.readAllStandardError().contains("unknown option --bogus"));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
