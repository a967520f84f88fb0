/*
 * Drives the publish command of a real main frame and checks everything it leaves behind: files,
 * messages, status text, document state and settings. Each test writes a document into a temporary
 * folder, opens it in a frame, queues the answers its dialogs will take, and only then triggers
 * the action. Once the trigger returns, the results are read back from disk, from the frame and
 * from the profile passed to it. Later tests follow the published script into View Script, first
 * with a recording launcher and then with the desktop's own file associations. Answers are shared
 * through UiHooks, so the queue has to match the dialogs in number and order.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/PlaybackCommands.h"
#include "base/MemoryProfile.h"
#include "base/ui/DesktopLauncher.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "preview/ui/PreviewWindow.h"
#include "script/Playback.h"
#include "support/RecordingLauncher.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QXmlStreamReader>

#include <filesystem>

using namespace Command;
namespace K = RecordKind;
namespace fs = std::filesystem;

namespace {

// SW_SOURCE_DIR has to expand to a string literal, since the two parts are joined at compile time.
// The trailing slash lets a bare file name be appended.
const std::string kPictures = SW_SOURCE_DIR "/examples/pictures/";

// The names of the elements of an XML text, in document order; "error: ..."
// when the parser refuses it.
QStringList ElementNames(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QStringList names;
    while (!reader.atEnd()) {
        // End tags, text and comments are passed over, so an element counts once however it is
        // closed.
        if (reader.readNext() == QXmlStreamReader::StartElement)
            names << reader.name().toString();
    }
    // The loop also ends at a parse error, because atEnd() is true then as well. Without this
    // check the names read before a broken spot would pass for a whole document.
    if (reader.hasError())
        return {"error: " + reader.errorString()};
    return names;
}

QByteArray ReadAll(const fs::path& path)
{
    const std::string text = ReadFileText(path);
    return QByteArray::fromStdString(text);
}

} // namespace

class TestPublishLocally : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row. An answer still queued means
    // that an expected dialog never appeared, which the test's own checks may not notice.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // A saved document published from the editor: a script an XML parser
    // reads, the published script path, the remembered folder and, with the
    // metafile setting on, the metafile. Publishing again keeps the earlier
    // script as the backup.
    void publishes_data()
    {
        QTest::addColumn<int>("genRAM");
        QTest::newRow("metafile") << 1;
        QTest::newRow("no metafile") << 0;
    }

    void publishes()
    {
        QFETCH(int, genRAM);
        TempDir dir;
        // The script gets a folder apart from the document, so that whatever is found there later
        // was written by publishing.
        fs::create_directory(dir.File("pub"));
        const std::string document = dir.File("show.rps").string();
        const std::string script = dir.File("pub/show.rp").string();
        // Three picture records name two files, as sunrise.jpg occurs twice. The script is
        // expected to declare each file once, hence the two image elements checked below.
        WriteDocument(document,
                      {MakeRecord(K::JpegPicture, 4000, kPictures + "sunrise.jpg"), MakeRecord(K::FadeIn, 2000, ""),
                       MakeRecord(K::JpegPicture, 3000, kPictures + "hills.jpg"),
                       MakeRecord(K::JpegPicture, 3000, kPictures + "sunrise.jpg")});
        MemoryProfile profile;
        profile.WriteProfileInt("Script", "GenRAM", genRAM);
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        QVERIFY(!ActionOf(frame, Command::ViewScript)->isEnabled());

        // The answer must be queued before the trigger, because the command asks for the file and
        // finishes before TriggerAction returns.
        UiHooks::QueueFileAnswer(QString::fromStdString(script));
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
        QCOMPARE(frame.statusBar()->currentMessage(), "Published to " + QString::fromStdString(script));
        const QStringList elements = ElementNames(ReadAll(script));
        QVERIFY2(!elements.isEmpty() && elements.front() == "imfl", qPrintable(elements.join(' ')));
        QCOMPARE(elements.count("image"), 2);
        QCOMPARE(frame.Session().Document().GetPublishedScript(), script);
        // The document was unmodified on disk with no script path. Recording the new path is a
        // change to it, so it now needs saving.
        QVERIFY(frame.Session().Document().IsModified());
        // Folder and file name are remembered under separate keys: the folder here without the
        // script's name, the name alone under ExportFileRef.
        QCOMPARE(profile.GetProfileString("Settings", "ExportFile", ""), "1," + dir.File("pub").string());
        QCOMPARE(profile.GetProfileString("Settings", "ExportFileRef", ""), std::string("show.rp"));
        QCOMPARE(fs::exists(dir.File("pub/show.ram")), genRAM != 0);
        if (genRAM)
            QVERIFY(ReadFileText(dir.File("pub/show.ram")).find("file://" + script) != std::string::npos);
        // The exact count also rules out leftovers: the script and its metafile make 2, the script
        // alone 1, and a first publishing leaves no backup.
        QCOMPARE(FolderNames(dir.File("pub")).size(), genRAM ? 2u : 1u);
        // Queued calls arrive as MetaCall events, and no event loop is running here. Delivering
        // them by hand lets the action's enabled state catch up with the new script path before it
        // is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(ActionOf(frame, Command::ViewScript)->isEnabled());
        // Only saving keeps the new script path: undoing a later edit leaves
        // the document modified.
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(frame.Session().Document().IsModified());

        // Saved, then published again to the same place: the document stays
        // unmodified and the earlier script is the backup.
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QVERIFY(!frame.Session().Document().IsModified());
        // Taken before the second publishing, which replaces the file; the backup must match these
        // bytes exactly.
        const QByteArray first = ReadAll(script);
        UiHooks::QueueFileAnswer(QString::fromStdString(script));
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        // The path equals the one already saved, so publishing has nothing to change in the
        // document, unlike the first time.
        QVERIFY(!frame.Session().Document().IsModified());
        QCOMPARE(ReadAll(dir.File("pub/show.bak")), first);
        QCOMPARE(ElementNames(ReadAll(script)), elements);
    }

    // A folder that cannot hold the script: the failure is shown, nothing
    // is written and the document keeps its published path.
    void aFailureIsShown()
    {
        TempDir dir;
        // A regular file stands where the script's folder should be, so creating anything below it
        // fails whatever the user's permissions are.
        dir.WriteText("taken", "a file, not a folder");
        const std::string document = dir.File("show.rps").string();
        WriteDocument(document, {MakeRecord(K::JpegPicture, 4000, kPictures + "sunrise.jpg")});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        UiHooks::QueueFileAnswer(QString::fromStdString(dir.File("taken/show.rp").string()));
        // A plain failure message takes a queued answer too, just like a question.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains(QString::fromStdString(dir.File("taken/show.rp").string())),
                 qPrintable(shown.front()));
        QVERIFY2(!frame.statusBar()->currentMessage().startsWith("Published"),
                 qPrintable(frame.statusBar()->currentMessage()));
        QCOMPARE(frame.Session().Document().GetPublishedScript(), std::string());
    }

    // An unreachable picture and a network path cost one question each;
    // No to either writes nothing.
    void pictureQuestions_data()
    {
        const QString missing = "/nonexistent/a.jpg";
        // With the escapes resolved this reads \\server\share\a.jpg.
        const QString unc = "\\\\server\\share\\a.jpg";
        const QString missingQuestion =
            "The image source file\n'%1'\nisn't accessible.\n\nDo you still want to continue?";
        const QString uncQuestion =
            "The UNC file reference\n'%1',\nisn't accessible to the RealOnePlayer.\n\nDo you still want to continue?";
        using Answers = QList<QMessageBox::StandardButton>;
        QTest::addColumn<QString>("picture");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("written");
        QTest::newRow("missing, no") << missing << Answers{QMessageBox::No} << QStringList{missingQuestion.arg(missing)}
                                     << false;
        QTest::newRow("missing, yes") << missing << Answers{QMessageBox::Yes}
                                      << QStringList{missingQuestion.arg(missing)} << true;
        // The answers follow the order of the questions: the first is about the missing file, the
        // second about the network path. A Yes followed by a No must still write nothing.
        QTest::newRow("unc, yes then no") << unc << Answers{QMessageBox::Yes, QMessageBox::No}
                                          << QStringList{missingQuestion.arg(unc), uncQuestion.arg(unc)} << false;
        QTest::newRow("unc, yes then yes") << unc << Answers{QMessageBox::Yes, QMessageBox::Yes}
                                           << QStringList{missingQuestion.arg(unc), uncQuestion.arg(unc)} << true;
    }

    void pictureQuestions()
    {
        using Answers = QList<QMessageBox::StandardButton>;
        QFETCH(QString, picture);
        QFETCH(Answers, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, written);
        TempDir dir;
        fs::create_directory(dir.File("pub"));
        const std::string document = dir.File("show.rps").string();
        WriteDocument(document, {MakeRecord(K::JpegPicture, 4000, picture.toStdString())});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        UiHooks::QueueFileAnswer(QString::fromStdString(dir.File("pub/show.rp").string()));
        for (QMessageBox::StandardButton answer : answers)
            UiHooks::QueueMessageAnswer(answer);
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        // Comparing the whole list checks wording, order and number at once, so a question asked
        // twice or after a No fails here.
        QCOMPARE(UiHooks::TakeShownMessages(), questions);
        QCOMPARE(FolderNames(dir.File("pub")).empty(), !written);
        QCOMPARE(frame.Session().Document().GetPublishedScript().empty(), !written);
        // Opening leaves the document unmodified, so only a recorded script path can make it
        // modified. A refused publishing must not touch it.
        QCOMPARE(frame.Session().Document().IsModified(), written);
    }

    // A record naming a text file, or a link to one: the script is written
    // and one message names both.
    void filesThatAreNoPicturesAreNamed()
    {
        TempDir dir;
        // The name ends in .jpg but the content is text, so a check by extension alone would miss
        // it.
        const fs::path text = dir.WriteText("notes.jpg", "not a picture");
        const fs::path link = dir.File("link.jpg");
        fs::create_symlink(text, link);
        const std::string document = dir.File("show.rps").string();
        WriteDocument(document, {MakeRecord(K::JpegPicture, 4000, kPictures + "sunrise.jpg"),
                                 MakeRecord(K::JpegPicture, 4000, text.string()),
                                 MakeRecord(K::JpegPicture, 4000, link.string())});
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        const std::string script = dir.File("show.rp").string();
        UiHooks::QueueFileAnswer(QString::fromStdString(script));
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        // One line per offending file, in record order, and the link appears under its own path
        // rather than its target's. The genuine picture, sunrise.jpg, must not be listed.
        QCOMPARE(shown[0].toStdString(), "The script in\n'" + script + "'\nnames files that are no pictures:\n\n" +
                                             text.string() + " is not a JPEG, GIF or PNG picture\n" + link.string() +
                                             " is not a JPEG, GIF or PNG picture");
        QVERIFY(fs::exists(script));
    }

    // View Script asks the desktop about the XML copy it opens, not about
    // scripts: with an XML viewer (and nothing for scripts) the published
    // script is copied to "realpix.xml" in the temporary folder and that
    // opens; with nothing for XML (though something opens scripts) our own
    // player shows the script from its start, and no copy is made.
    void viewScript_data()
    {
        QTest::addColumn<std::vector<std::string>>("programsFor");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("xml viewer") << std::vector<std::string>{".xml"} << true;
        QTest::newRow("only script programs") << std::vector<std::string>{".rp", ".ram"} << false;
    }

    void viewScript()
    {
        QFETCH(std::vector<std::string>, programsFor);
        QFETCH(bool, viewer);
        TempDir dir;
        fs::create_directory(dir.File("tmp"));
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(dir.File("tmp").string())));
        // Runs on every way out, including the early return below and the return a failed QVERIFY
        // makes. A null value means that the variable was not set, so it is removed again rather
        // than set to an empty text.
        const auto restore = qScopeGuard([tmp] { tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp); });
        const std::string document = dir.File("show.rps").string();
        WriteDocument(document, {MakeRecord(K::FirstPaletteColor, 1500, ""),
                                 MakeRecord(K::JpegPicture, 2500, kPictures + "hills.jpg")});
        MemoryProfile profile;
        CMainFrame frame(profile);
        RecordingLauncher launcher;
        launcher.programsFor = programsFor;
        // Must be in place before View Script is triggered, or the request would not reach the
        // recorder.
        frame.Session().Playback().SetLauncher(&launcher);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(document)));
        const std::string script = dir.File("show.rp").string();
        UiHooks::QueueFileAnswer(QString::fromStdString(script));
        QVERIFY(TriggerAction(ActionOf(frame, PublishLocally)));
        QVERIFY(TriggerAction(ActionOf(frame, Command::ViewScript)));

        const std::string copy = dir.File("tmp/realpix.xml").string();
        // Exactly one question, about the copy's path. In the row without a viewer that file is
        // never made, so the answer has to come from the name.
        QCOMPARE(launcher.asked, std::vector<std::string>{copy});
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
        CPreviewWindow* preview = frame.Session().Preview();
        if (viewer) {
            QCOMPARE(launcher.opened, std::vector<std::string>{copy});
            QCOMPARE(ReadAll(copy), ReadAll(script));
            QVERIFY(!preview);
            return;
        }
        QVERIFY(launcher.opened.empty());
        QVERIFY(!fs::exists(copy));
        // The null test comes first, and a failure returns from the test, so the lines below can
        // use the pointer.
        QVERIFY(preview && preview->isVisible());
        // The slider spans the whole show: 1500 for the colour record plus 2500 for the picture
        // makes 4000.
        QCOMPARE(preview->findChild<QSlider*>()->maximum(), 4000);
        QCOMPARE(preview->findChild<QSlider*>()->value(), 0);
        // The action is found by its object name; findChild returns null if that name changes.
        preview->findChild<QAction*>("previewPause")->trigger();
    }

    // The desktop's answer comes from its MIME defaults (xdg-mime) by the
    // file's extension: an XML viewer named for application/xml opens the
    // copy, while no program is named for scripts.
    void desktopKnowsTheXmlViewer()
    {
        if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
            QSKIP("xdg-mime (xdg-utils) is not installed");
        // The desktop's MIME database stays: only the programs are the test's.
        QString mime;
        // This search depends on the XDG data variables, so it must run before they are redirected
        // below. The first folder that holds a mime.cache wins.
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "mime", QStandardPaths::LocateDirectory))
            if (mime.isEmpty() && QFile::exists(folder + "/mime.cache"))
                mime = folder;
        QVERIFY(!mime.isEmpty());
        TempDir dir;
        fs::create_directories(dir.File("data/applications"));
        // Once the variables point at the test's data folder, the type database is looked up there
        // too. Without this link the .xml extension could not be resolved to application/xml.
        fs::create_directory_symlink(mime.toStdString(), dir.File("data/mime"));
        fs::create_directories(dir.File("config"));
        dir.WriteText("data/applications/viewer.desktop",
                      "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=application/xml;\n");
        dir.WriteText("config/mimeapps.list", "[Default Applications]\napplication/xml=viewer.desktop\n");
        std::vector<std::pair<QByteArray, QByteArray>> saved;
        // Both the user's folders and the system-wide ones are redirected; otherwise programs
        // installed on the machine could answer for either extension.
        for (const auto& [name, folder] :
             {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_DATA_DIRS", "data"},
              std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CONFIG_DIRS", "config"}}) {
            // The old value has to be read before the next line overwrites it.
            saved.emplace_back(name, qgetenv(name));
            qputenv(name, QFile::encodeName(QString::fromStdString(dir.File(folder).string())));
        }
        // The list is captured by copy, so the guard must be created after the loop has filled it.
        const auto restore = qScopeGuard([saved] {
            for (const auto& [name, value] : saved)
                value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);
        });
        CDesktopLauncher desktop;
        // Neither this file nor show.rp exists in the folder, so the extension alone decides: .xml
        // leads to viewer.desktop, while .rp has no entry in the two files written above.
        QVERIFY(desktop.HasAssociatedProgram(GetViewedScriptCopy(dir.File("tmp").string())));
        QVERIFY(!desktop.HasAssociatedProgram(dir.File("show.rp").string()));
    }
};

// Supplies main() and runs the private slots found through the meta-object. The class is declared
// in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestPublishLocally)
#include "tst_PublishLocally.moc"
