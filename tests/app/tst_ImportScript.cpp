/*
 * Drives a real main frame through opening a script by menu, opening one that yields no records,
 * and dropping one on the window. Answers to file and message dialogs are queued in UiHooks ahead
 * of the moment they are asked for, and the checks wait in the event loop until the queue is empty
 * or the rows have arrived. The shown messages, row kinds and document state are then compared.
 * Each test builds its own folder, profile and frame, so nothing carries over except the hook
 * queues, which cleanup checks.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/FrameStatusBar.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/SummaryInfo.h"
#include "preview/ui/PreviewWindow.h"
#include "support/TempDir.h"

#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QUrl>

#include <filesystem>

using namespace Command;
namespace K = RecordKind;

namespace {

const std::filesystem::path kPictures = SW_SOURCE_DIR "/examples/pictures";

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A hand-written script beside its pictures; line 8 holds a viewchange,
// which records cannot hold.
std::string WriteScript(const TempDir& dir)
{
    // The copy gets a space in its name to match sun%20rise.jpg in the script, so the import has
    // to decode the escape to find the picture.
    std::filesystem::copy_file(kPictures / "sunrise.jpg", dir.File("sun rise.jpg"));
    std::filesystem::copy_file(kPictures / "meadow.jpg", dir.File("meadow.jpg"));
    return dir
        .WriteText("holiday.rp", "<imfl>\n"
                                 "<head title='Holiday' width='64' height='48' duration='8' bitrate='9000'/>\n"
                                 "<image handle='4' name='sun%20rise.jpg'/>\n"
                                 "<image handle='9' name='meadow.jpg'/>\n"
                                 "<fill start='0' color='navy'/>\n"
                                 "<fadein start='1' duration='2' target='4'/>\n"
                                 "<wipe type='push' direction='left' start='4' duration='1' target='9'/>\n"
                                 "<viewchange start='6' duration='1' srcw='10' srch='10'/>\n"
                                 "</imfl>\n")
        .string();
}

} // namespace

// File > Open and a drop take a RealPix script in as a new untitled
// document: its records, nothing to undo, the report in one message.
class TestImportScript : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each test function, so a dialog that was expected but never came up
    // fails the test that queued its answer.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void openThroughTheMenu()
    {
        TempDir dir;
        const std::string script = WriteScript(dir);
        MemoryProfile profile;
        CMainFrame frame(profile);
        // The inserted record gives the document an unsaved change; without it no save question
        // would come and the No queued below would stay unused.
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        UiHooks::QueueFileAnswer(Q(script));
        UiHooks::QueueMessageAnswer(QMessageBox::No); // the save question for the black record
        UiHooks::QueueMessageAnswer(QMessageBox::Ok); // the report
        QVERIFY(TriggerAction(ActionOf(frame, FileOpen)));
        // The script is read off the window's thread; then the save question.
        QTRY_VERIFY(!UiHooks::HasQueuedAnswers());
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1], "Some of holiday.rp could not be brought in as records:\n\nholiday.rp:8: viewchange left "
                           "out: records cannot pan or zoom, so the display keeps what it shows\n");

        // Rows come in time order: the fill at 0 s, then each effect followed by the picture it
        // brings in.
        QTRY_COMPARE(RowKinds(frame), (std::vector<int>{K::FirstPaletteColor + 12, K::FadeIn, K::JpegPicture,
                                                        K::PushLeft, K::JpegPicture, K::EndMark}));
        const RecordRows& rows = frame.Session().Document().GetRows();
        QCOMPARE(rows.GetRowReference(2), dir.File("sun rise.jpg").string());
        // The fade in runs from 1 s to 3 s and the push starts at 4 s, which leaves its picture
        // 1000 ms.
        QCOMPARE(rows.GetRowDuration(2), 1000);
        // The push ends at 5 s and the head gives 8 s in all, so the last picture holds for 3000
        // ms.
        QCOMPARE(rows.GetRowDuration(4), 3000);
        QCOMPARE(frame.Session().Document().GetPlayer().width, 64);
        QCOMPARE(frame.Session().Document().GetSummaryInfo()->GetTitle(), std::string("Holiday"));

        // Untitled, named after the script, unsaved, and nothing to undo.
        QVERIFY(frame.Session().Document().GetPathName().empty());
        // The title and the modified mark are read only after pending events have run.
        QCoreApplication::processEvents();
        QCOMPARE(frame.windowTitle(), QString("holiday.rps[*] - Slidewright"));
        QVERIFY(frame.isWindowModified());
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());

        // The preview plays it at once.
        QVERIFY(TriggerAction(ActionOf(frame, ViewPreview)));
        CPreviewWindow* preview = frame.Session().Preview();
        QVERIFY(preview && preview->isVisible());
        // The slider counts milliseconds, so the head's 8 seconds give 8000.
        QCOMPARE(preview->findChild<QSlider*>()->maximum(), 8000);
        preview->findChild<QAction*>("previewPause")->trigger();

        // Save asks for a name, as for any new document; then it publishes.
        UiHooks::QueueFileAnswer(Q(dir.File("holiday")));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        // The queued answer had no extension; the saved path has .rps added.
        QCOMPARE(Q(frame.Session().Document().GetPathName()), Q(dir.File("holiday.rps")));
        QCoreApplication::processEvents();
        QVERIFY(ActionOf(frame, PublishLocally)->isEnabled());
    }

    void aScriptThatCannotBeUsed()
    {
        TempDir dir;
        // A head with no picture, fill or effect leaves no record to make.
        const std::string script =
            dir.WriteText("empty.rp", "<imfl><head width='8' height='8' duration='1'/></imfl>").string();
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        // No save question: the document stays.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        // The call returns true even for this script, because the failure is reported later,
        // through the message waited for below.
        QVERIFY(frame.Session().OpenDocument(Q(script)));
        QTRY_VERIFY(!UiHooks::HasQueuedAnswers());
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("nothing to import"), qPrintable(shown[0]));
        // The document is left as it was.
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FirstPaletteColor, K::EndMark}));
    }

    void dropped()
    {
        TempDir dir;
        const std::string script = WriteScript(dir);
        MemoryProfile profile;
        CMainFrame frame(profile);
        // Shown first so that the layout is done and the status bar has a real position to drop
        // on.
        frame.show();
        QMimeData data;
        // The events hold only a pointer to this data, so it has to outlive both of them.
        data.setUrls({QUrl::fromLocalFile(Q(script))});
        const QPoint point = frame.StatusPanes().geometry().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &drop);
        // Queued after the drop has been delivered, since the report comes up only once the event
        // loop runs in the wait below. One answer is enough: the new document has no changes to
        // ask about.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        // Five records and the end mark.
        QTRY_COMPARE(RowKinds(frame).size(), 6u);
        QVERIFY(frame.Session().Document().GetPathName().empty());
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());
    }
};

QTEST_MAIN(TestImportScript)
#include "tst_ImportScript.moc"
