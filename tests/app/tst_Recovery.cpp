#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/RecoveryCopies.h"
#include "app/RecoveryOffer.h"
#include "base/MemoryProfile.h"
#include "base/RecoveryInfo.h"
#include "base/RecoveryStore.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

using namespace Command;
namespace K = RecordKind;
namespace fs = std::filesystem;

namespace {

constexpr int kBlack = K::FirstPaletteColor;
constexpr int kWhite = K::FirstPaletteColor + 1;

// The editor's settings with copies a second after a change.
void SetInterval(MemoryProfile& profile, int seconds)
{
    profile.WriteProfileInt("Editor", "AutosaveSeconds", seconds);
}

// The recovery folder under the test's own state folder.
fs::path RecoveryFolder()
{
    return fs::path(RecoveryStore::DefaultFolder());
}

// The kinds of the records a document file holds, read by the command-line tool.
std::vector<int> DumpedKinds(const fs::path& path)
{
    QProcess tool;
    tool.start(QStringLiteral(SW_CLI_PROGRAM), {"dump", QPath(path)});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {-1};
    std::vector<int> kinds;
    for (const QJsonValue& record : QJsonDocument::fromJson(tool.readAllStandardOutput())["records"].toArray())
        kinds.push_back(record["kind"].toInt());
    return kinds;
}

// The two edits every editor here makes: a fade in, then black.
void MakeEdits(CMainFrame& frame)
{
    frame.Commands().Action(InsertFadeIn)->trigger();
    frame.Commands().Action(InsertBlack)->trigger();
}

// Inserted before the current row, the first: the document's record last.
const std::vector<int> kEditedRecords = {K::FadeIn, kBlack, K::Animate};
const std::vector<int> kEdited = {K::FadeIn, kBlack, K::Animate, K::EndMark};

// The editor as a process of its own: opens document (none: a new one),
// makes the edits, and says where each recovery copy went. It runs until
// it is killed.
int RunEditor(int argc, char** argv)
{
    QApplication application(argc, argv);
    MemoryProfile profile;
    SetInterval(profile, 1);
    CMainFrame frame(profile);
    if (argc > 2 && !frame.Session().OpenDocument(QString::fromLocal8Bit(argv[2])))
        return 3;
    QObject::connect(&frame.Session().Recovery(), &RecoveryCopies::copyWritten, [](const QString& path) {
        std::printf("copy %s\n", qPrintable(path));
        std::fflush(stdout);
    });
    MakeEdits(frame);
    return QApplication::exec();
}

// Starts the editor process on document, waits for its first recovery copy
// and kills it as a crash would (SIGKILL): nothing of the editor's own
// clean-up runs. The copy's path, or empty.
QString CrashAfterCopy(const QString& document)
{
    QProcess editor;
    QStringList arguments{"--editor"};
    if (!document.isEmpty())
        arguments << document;
    editor.start(QCoreApplication::applicationFilePath(), arguments);
    if (!editor.waitForStarted(20000))
        return {};
    QString copy;
    (void)QTest::qWaitFor(
        [&] {
            const QByteArray line = editor.readLine().trimmed();
            if (line.startsWith("copy "))
                copy = QString::fromLocal8Bit(line.mid(5));
            return !copy.isEmpty() || editor.state() == QProcess::NotRunning;
        },
        20000);
    editor.kill();
    editor.waitForFinished(20000);
    if (editor.exitStatus() != QProcess::CrashExit)
        return {};
    return copy;
}

// Starts the built editor; an unanswered question ends it with an abort,
// which leaves no core file behind.
void StartProgram(QProcess& program, const QStringList& arguments)
{
    program.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    program.start(SW_BINARY_DIR "/src/slidewright", arguments);
}

// A document on disk as the user left it.
fs::path WriteShow(const TempDir& dir)
{
    const fs::path show = dir.File("show.rps");
    WriteDocument(show.string(), {MakeRecord(K::Animate, 3000)});
    return show;
}

QString QuestionFor(const QString& name, const fs::path& copy)
{
    const RecoveryInfo info = ParseRecoveryInfo(ReadFileText(fs::path(copy).replace_extension(".where")));
    const QString date = QDateTime::fromSecsSinceEpoch(info.writtenAt).toString("yyyy-MM-dd HH:mm");
    return QStringLiteral("Slidewright found unsaved changes to %1 from %2. Recover them?").arg(name, date);
}

} // namespace

// Recovery copies of unsaved changes, through the real commands, and the
// offer of what a killed editor left behind at the next start.
class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    // Each test has a state folder of its own.
    void init()
    {
        m_state = std::make_unique<TempDir>();
        m_savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(m_state->Path().string()));
    }
    void cleanup()
    {
        qputenv("XDG_STATE_HOME", m_savedState);
        m_state.reset();
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
    }

    // The copy holds the edits as saving writes them, where it belongs,
    // in a folder of the user's own; the user's file is not touched. A
    // save, a New, an Open and a clean close each remove it.
    void copyHoldsTheEditsUntilTheyAreSavedOrGivenUp()
    {
        TempDir dir;
        const fs::path show = dir.File("show.rps");
        const fs::path other = dir.File("other.rps");
        WriteDocument(other.string(), {MakeRecord(kWhite, 1000)});
        const struct {
            const char* name;
            std::function<void(CMainFrame&)> end;
        } ends[] = {
            {"Save", [](CMainFrame& frame) { QVERIFY(TriggerAction(ActionOf(frame, FileSave))); }},
            {"New",
             [](CMainFrame& frame) {
                 UiHooks::QueueMessageAnswer(QMessageBox::No);
                 QVERIFY(TriggerAction(ActionOf(frame, FileNew)));
             }},
            {"Open",
             [&](CMainFrame& frame) {
                 UiHooks::QueueFileAnswer(QPath(other));
                 UiHooks::QueueMessageAnswer(QMessageBox::No);
                 QVERIFY(TriggerAction(ActionOf(frame, FileOpen)));
             }},
            {"clean close",
             [](CMainFrame& frame) {
                 UiHooks::QueueMessageAnswer(QMessageBox::No);
                 QVERIFY(frame.close());
             }},
        };
        for (const auto& end : ends) {
            WriteShow(dir);
            const std::vector<std::uint8_t> before = ReadFileBytes(show);
            MemoryProfile profile;
            SetInterval(profile, 1);
            CMainFrame frame(profile);
            QVERIFY(frame.Session().OpenDocument(QPath(show)));
            QSignalSpy written(&frame.Session().Recovery(), &RecoveryCopies::copyWritten);
            QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
            QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
            QVERIFY(written.wait(10000));
            const fs::path copy = written.first().first().toString().toStdString();
            QCOMPARE(copy.parent_path(), RecoveryFolder());
            QCOMPARE(fs::status(RecoveryFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
            QCOMPARE(DumpedKinds(copy), kEditedRecords);
            const RecoveryInfo info = ParseRecoveryInfo(ReadFileText(fs::path(copy).replace_extension(".where")));
            QCOMPARE(info.documentPath, show.string());
            QCOMPARE(ReadFileBytes(show), before);

            end.end(frame);
            QVERIFY2(FolderNames(RecoveryFolder()).empty(), end.name);
        }
    }

    // A save while the worker still writes the copy of a long document:
    // the copy is removed once the writing ends, not left behind.
    void aCopyUnderWayWhenSavedGoesToo()
    {
        TempDir dir;
        MemoryProfile profile;
        SetInterval(profile, 60);
        CMainFrame frame(profile);
        frame.Session().Document().SetRecords(
            std::vector<CRealPixRecord>(20000, MakeRecord(K::JpegPicture, 1000, "/pictures/a-long-name.jpg")));
        frame.Session().History().MarkUnsaved();
        QSignalSpy written(&frame.Session().Recovery(), &RecoveryCopies::copyWritten);
        frame.Session().Recovery().WriteNow();
        UiHooks::QueueFileAnswer(QPath(dir.File("long.rps")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QTest::qWait(1000);
        QVERIFY(FolderNames(RecoveryFolder()).empty());
        QCOMPARE(written.count(), 0);
    }

    // No copy while copies are off, nor for a document without changes.
    void noCopyWhenOffOrUnchanged()
    {
        for (int seconds : {0, 1}) {
            MemoryProfile profile;
            SetInterval(profile, seconds);
            CMainFrame frame(profile);
            if (seconds == 0)
                QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
            frame.Session().Recovery().WriteNow();
            QTest::qWait(1500);
            QVERIFY(!fs::exists(RecoveryFolder()) || FolderNames(RecoveryFolder()).empty());
        }
    }

    // A killed editor, then the next start: the real program asks; Recover
    // brings the edits back under the document's path, modified, with no
    // undo steps, and the user's file is as it was until saved.
    void recoverAfterACrash()
    {
        TempDir dir;
        const fs::path show = WriteShow(dir);
        const std::vector<std::uint8_t> before = ReadFileBytes(show);
        const QString copy = CrashAfterCopy(QPath(show));
        QVERIFY(!copy.isEmpty());
        QCOMPARE(ReadFileBytes(show), before);
        QCOMPARE(DumpedKinds(copy.toStdString()), kEditedRecords);

        // The program itself asks at its start (under test, a question
        // nobody answers ends it, naming the question), and leaves the copy.
        QProcess program;
        StartProgram(program, {});
        QVERIFY(program.waitForFinished(30000));
        QVERIFY2(program.readAllStandardError().contains(QuestionFor("show.rps", copy.toStdString()).toUtf8()),
                 "the program did not ask");
        QVERIFY(fs::exists(copy.toStdString()));

        MemoryProfile profile;
        CMainFrame frame(profile);
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        OfferRecoveryCopies(frame.Session(), frame);
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{QuestionFor("show.rps", copy.toStdString())});
        const CSlidewrightDoc& document = frame.Session().Document();
        QCOMPARE(RowKinds(frame), kEdited);
        QCOMPARE(document.GetPathName(), show.string());
        QVERIFY(document.IsModified());
        QVERIFY(!frame.Session().History().CanUndo());
        QCOMPARE(ReadFileBytes(show), before);

        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QCOMPARE(DumpedKinds(show), kEditedRecords);
        QVERIFY(FolderNames(RecoveryFolder()).empty());
    }

    // The program itself, killed while a script it opened (a new untitled
    // document named after the script) had not been saved: its next start
    // asks, and the recovered document is untitled, named as before.
    void theProgramKilledAndStartedAgain()
    {
        TempDir dir;
        fs::create_directories(dir.File("config") / "Oxbeam Software");
        dir.WriteText("config/Oxbeam Software/Slidewright.conf", "[Editor]\nAutosaveSeconds=1\n");
        dir.WriteText("show.rp", "<imfl>\n<head duration=\"4\" width=\"320\" height=\"240\"/>\n"
                                 "<fill start=\"0\" color=\"#ffffff\"/>\n</imfl>\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QPath(dir.File("config")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QPath(dir.Path()));
        StartProgram(program, {"show.rp"});
        const auto written = [] {
            if (!fs::exists(RecoveryFolder()))
                return fs::path();
            for (const std::string& name : FolderNames(RecoveryFolder()))
                if (name.ends_with(".where"))
                    return RecoveryFolder() / fs::path(name).replace_extension(".rps");
            return fs::path();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!written().empty(), 20000);
        program.kill();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const fs::path copy = written();
        QCOMPARE(DumpedKinds(copy), std::vector<int>{kWhite});

        QProcess again;
        again.setProcessEnvironment(environment);
        StartProgram(again, {});
        QVERIFY(again.waitForFinished(30000));
        QVERIFY2(again.readAllStandardError().contains(QuestionFor("show.rps", copy).toUtf8()),
                 "the program did not ask");

        MemoryProfile profile;
        CMainFrame frame(profile);
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        OfferRecoveryCopies(frame.Session(), frame);
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{QuestionFor("show.rps", copy)});
        const CSlidewrightDoc& document = frame.Session().Document();
        QCOMPARE(RowKinds(frame), (std::vector<int>{kWhite, K::EndMark}));
        QVERIFY(document.GetPathName().empty());
        QCOMPARE(document.GetTitle(), std::string("show.rps"));
        QVERIFY(document.IsModified());
    }

    // An untitled document comes back untitled. Later keeps the copy for
    // the next start; after a recovery the copy is the window's, and its
    // clean close removes it.
    void untitledAfterLater()
    {
        const QString copy = CrashAfterCopy(QString());
        QVERIFY(!copy.isEmpty());
        const QString question = QuestionFor("Untitled", copy.toStdString());
        {
            MemoryProfile profile;
            CMainFrame frame(profile);
            UiHooks::QueueMessageAnswer(QMessageBox::Cancel);
            OfferRecoveryCopies(frame.Session(), frame);
            QCOMPARE(UiHooks::TakeShownMessages(), QStringList{question});
            QVERIFY(!frame.Session().Document().IsModified());
        }
        QVERIFY(fs::exists(copy.toStdString()));
        {
            MemoryProfile profile;
            CMainFrame frame(profile);
            UiHooks::QueueMessageAnswer(QMessageBox::Yes);
            OfferRecoveryCopies(frame.Session(), frame);
            QCOMPARE(UiHooks::TakeShownMessages(), QStringList{question});
            const CSlidewrightDoc& document = frame.Session().Document();
            QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, kBlack, K::EndMark}));
            QVERIFY(document.GetPathName().empty());
            QCOMPARE(document.GetTitle(), std::string("Untitled"));
            QVERIFY(document.IsModified());
            QVERIFY(fs::exists(copy.toStdString()));
            UiHooks::QueueMessageAnswer(QMessageBox::No);
            QVERIFY(frame.close());
        }
        QVERIFY(FolderNames(RecoveryFolder()).empty());
    }

    // A copy whose document changed or went since says so in its question;
    // Discard removes it.
    void questionTellsOfAChangedDocument()
    {
        TempDir dir;
        const fs::path show = WriteShow(dir);
        const QString copy = CrashAfterCopy(QPath(show));
        QVERIFY(!copy.isEmpty());
        const QString question = QuestionFor("show.rps", copy.toStdString());
        const struct {
            std::function<void()> change;
            QString note;
        } cases[] = {
            {[&] { WriteDocument(show.string(), {MakeRecord(kWhite, 1000)}); },
             "\n\nshow.rps has changed on disk since this copy was made."},
            {[&] { fs::remove(show); }, "\n\nshow.rps is no longer on disk."},
        };
        for (const auto& one : cases) {
            one.change();
            MemoryProfile profile;
            CMainFrame frame(profile);
            UiHooks::QueueMessageAnswer(&one == &cases[0] ? QMessageBox::Cancel : QMessageBox::Discard);
            OfferRecoveryCopies(frame.Session(), frame);
            QCOMPARE(UiHooks::TakeShownMessages(), QStringList{question + one.note});
        }
        QVERIFY(FolderNames(RecoveryFolder()).empty());
    }

    // A copy that cannot be read is named and moved aside, never removed;
    // one older than 30 days goes without a question.
    void unreadableAndOldCopies()
    {
        const RecoveryStore store(RecoveryFolder().string());
        RecoveryInfo info;
        info.title = "broken.rps";
        info.writtenAt = static_cast<std::int64_t>(std::time(nullptr));
        QVERIFY(store.Write("broken-1", std::vector<std::uint8_t>{1, 2, 3}, info));
        QVERIFY(store.Write("lost-1", std::vector<std::uint8_t>{1}, info));
        WriteDocument(store.CopyPath("old-1"), {MakeRecord(kWhite, 1000)});
        info.writtenAt -= 31 * 24 * 60 * 60;
        QVERIFY(store.Write("old-1", ReadFileBytes(store.CopyPath("old-1")), info));
        fs::remove(store.InfoPath("lost-1"));

        MemoryProfile profile;
        CMainFrame frame(profile);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        OfferRecoveryCopies(frame.Session(), frame);
        const QString aside = QPath(RecoveryFolder() / "unreadable");
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("The recovery copy broken-1 cannot be read: ") &&
                     shown[0].endsWith("\n\nIt was kept in " + aside + "."),
                 qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith("The recovery copy lost-1 cannot be read: "), qPrintable(shown[1]));
        QCOMPARE(FolderNames(RecoveryFolder()), std::vector<std::string>{"unreadable"});
        QCOMPARE(FolderNames(aside.toStdString()),
                 (std::vector<std::string>{"broken-1.rps", "broken-1.where", "lost-1.rps"}));
    }

private:
    std::unique_ptr<TempDir> m_state;
    QByteArray m_savedState;
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--editor") == 0)
        return RunEditor(argc, argv);
    QApplication application(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Recovery.moc"
