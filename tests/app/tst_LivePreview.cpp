#include "FrameSupport.h"
#include "app/CurrentScript.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/PreviewPane.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/RecordDialog.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "preview/FrameRenderer.h"
#include "preview/PreviewClip.h"
#include "preview/ui/PreviewDisplay.h"
#include "preview/ui/PreviewWindow.h"
#include "support/RowDuration.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace Command;

namespace {

// What the player draws of the rows as they are now, at ms.
QImage FrameOfRows(CMainFrame& frame, const Profile& profile, int ms)
{
    PreviewClip clip;
    if (!clip.OpenText(CurrentScript(frame.Session().Document(), profile), ScriptFolder(frame.Session().Document())))
        return QImage();
    FrameRenderer renderer(clip);
    return renderer.Render(ms);
}

// Black for four seconds, then white; the white record current.
void MakeBlackThenWhite(CMainFrame& frame)
{
    for (int id : {InsertBlack, InsertWhite})
        QVERIFY(TriggerAction(ActionOf(frame, id)));
    RecordRows& rows = frame.Session().Document().GetRows();
    ChangeDuration(rows, 0, 4000);
    rows.SetCurrentRow(1);
}

// Edits the current colour record to Navy through its dialog.
void EditToNavy(CMainFrame& frame)
{
    UiHooks::QueueDialogFiller([](QDialog& dialog) {
        dialog.findChild<QComboBox*>("colorList")->setCurrentText("Navy");
        qobject_cast<RecordDialog*>(&dialog)->OkButton()->click();
    });
    QVERIFY(TriggerAction(ActionOf(frame, EditRecord)));
}

CPreviewPane& PaneOf(CMainFrame& frame)
{
    return *frame.findChild<CPreviewPane*>();
}

} // namespace

// The preview window and the pane show the rows as they are, after every
// edit and undo, through the real actions.
class TestLivePreview : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // The open window shows each edit at once, at the time it showed, and
    // keeps playing when it played.
    void windowFollowsEdits()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        MakeBlackThenWhite(frame);
        QVERIFY(TriggerAction(ActionOf(frame, ViewPreview)));
        CPreviewWindow* preview = frame.Session().Preview();
        QVERIFY(preview);
        preview->findChild<QAction*>("previewPause")->trigger();
        const auto* display = preview->findChild<PreviewDisplay*>();
        const QImage white = FrameOfRows(frame, profile, 4000);
        QTRY_COMPARE(display->GetFrame(), white);
        const int length = preview->findChild<QSlider*>()->maximum();

        EditToNavy(frame);
        const QImage navy = FrameOfRows(frame, profile, 4000);
        QVERIFY(navy != white);
        QTRY_COMPARE(display->GetFrame(), navy);
        QCOMPARE(preview->findChild<QSlider*>()->value(), 4000);

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QTRY_COMPARE(display->GetFrame(), white);

        // An insert lengthens it; the time stays and so does playing.
        preview->findChild<QAction*>("previewPlay")->trigger();
        QVERIFY(TriggerAction(ActionOf(frame, InsertRed)));
        QTRY_VERIFY(preview->findChild<QSlider*>()->maximum() > length);
        QVERIFY(preview->findChild<QSlider*>()->value() >= 4000);
        QVERIFY(preview->findChild<QAction*>("previewPause")->isEnabled());
        preview->findChild<QAction*>("previewPause")->trigger();
    }

    // The pane shows the selected record's start; an edit of it, its undo
    // and a new selection draw again; play runs on from there; a double
    // click opens the full preview.
    void paneShowsTheSelectedRecord()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QAction* toggle = ActionOf(frame, ViewPreviewPane);
        QVERIFY(!toggle->isChecked());
        QVERIFY(TriggerAction(toggle));
        QVERIFY(toggle->isChecked());
        MakeBlackThenWhite(frame);
        const PreviewDisplay& display = PaneOf(frame).Display();
        const QImage white = FrameOfRows(frame, profile, 4000);
        QTRY_COMPARE(display.GetFrameTime(), 4000);
        QCOMPARE(display.GetFrame(), white);

        EditToNavy(frame);
        const QImage navy = FrameOfRows(frame, profile, 4000);
        QVERIFY(navy != white);
        QTRY_COMPARE(display.GetFrame(), navy);
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QTRY_COMPARE(display.GetFrame(), white);

        frame.Session().Document().GetRows().SetCurrentRow(0);
        QTRY_COMPARE(display.GetFrameTime(), 0);
        QCOMPARE(display.GetFrame(), FrameOfRows(frame, profile, 0));

        QAction* play = PaneOf(frame).findChild<QAction*>("previewPanePlay");
        play->trigger();
        QCOMPARE(play->text(), QString("Stop"));
        QTRY_VERIFY(display.GetFrameTime() > 0);
        play->trigger();
        QVERIFY(!play->isChecked());
        QCOMPARE(play->text(), QString("Play"));

        QTest::mouseDClick(const_cast<PreviewDisplay*>(&display), Qt::LeftButton);
        QVERIFY(frame.Session().Preview() && frame.Session().Preview()->isVisible());
        frame.Session().Preview()->findChild<QAction*>("previewPause")->trigger();
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // Whether the pane shows, and where, comes back with the window.
    void paneStateSurvivesARestart()
    {
        MemoryProfile profile;
        {
            CMainFrame frame(profile);
            frame.show();
            QVERIFY(TriggerAction(ActionOf(frame, ViewPreviewPane)));
            frame.addDockWidget(Qt::LeftDockWidgetArea, &PaneOf(frame));
            QVERIFY(frame.close());
        }
        {
            CMainFrame frame(profile);
            frame.show();
            QVERIFY(PaneOf(frame).isVisibleTo(&frame));
            QVERIFY(ActionOf(frame, ViewPreviewPane)->isChecked());
            QCOMPARE(frame.dockWidgetArea(&PaneOf(frame)), Qt::LeftDockWidgetArea);
            QVERIFY(TriggerAction(ActionOf(frame, ViewPreviewPane)));
            QVERIFY(frame.close());
        }
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(!PaneOf(frame).isVisibleTo(&frame));
        QVERIFY(!ActionOf(frame, ViewPreviewPane)->isChecked());
    }
};

QTEST_MAIN(TestLivePreview)
#include "tst_LivePreview.moc"
