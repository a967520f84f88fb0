#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "app/PreviewPane.h"
#include "app/TimelineDock.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "editor/TimelineView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/SlidewrightDoc.h"
#include "preview/ui/PreviewDisplay.h"
#include "support/RowDuration.h"

#include <QTest>

using namespace Command;

namespace {

CTimelineDock& DockOf(CMainFrame& frame)
{
    return *frame.findChild<CTimelineDock*>();
}

// Black for four seconds, then white for two.
void MakeBlackThenWhite(CMainFrame& frame)
{
    for (int id : {InsertBlack, InsertWhite})
        QVERIFY(TriggerAction(ActionOf(frame, id)));
    RecordRows& rows = frame.Session().Document().GetRows();
    ChangeDuration(rows, 0, 4000);
    ChangeDuration(rows, 1, 2000);
}

} // namespace

// The timeline in the main window: its View command, its place in the
// window's layout, its playhead with the preview pane, and its edge drag
// as one step of the window's Undo.
class TestTimelineDock : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // View > Timeline (or F8) shows and hides the dock, checked while it
    // shows; whether it shows, and where, comes back with the window.
    void toggleKeptWithTheLayout()
    {
        MemoryProfile profile;
        {
            CMainFrame frame(profile);
            frame.show();
            QAction* toggle = ActionOf(frame, ViewTimeline);
            QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F8));
            QVERIFY(!toggle->isChecked());
            QVERIFY(!DockOf(frame).isVisibleTo(&frame));
            QVERIFY(TriggerAction(toggle));
            QVERIFY(toggle->isChecked());
            QVERIFY(DockOf(frame).isVisibleTo(&frame));
            QCOMPARE(frame.dockWidgetArea(&DockOf(frame)), Qt::BottomDockWidgetArea);
            frame.addDockWidget(Qt::TopDockWidgetArea, &DockOf(frame));
            QVERIFY(frame.close());
        }
        {
            CMainFrame frame(profile);
            frame.show();
            QVERIFY(DockOf(frame).isVisibleTo(&frame));
            QVERIFY(ActionOf(frame, ViewTimeline)->isChecked());
            QCOMPARE(frame.dockWidgetArea(&DockOf(frame)), Qt::TopDockWidgetArea);
            QVERIFY(TriggerAction(ActionOf(frame, ViewTimeline)));
            QVERIFY(!DockOf(frame).isVisibleTo(&frame));
            QVERIFY(frame.close());
        }
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(!DockOf(frame).isVisibleTo(&frame));
        QVERIFY(!ActionOf(frame, ViewTimeline)->isChecked());
        // Its key, from the list.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame.View(), Qt::Key_F8);
        QVERIFY(DockOf(frame).isVisibleTo(&frame));
        QVERIFY(ActionOf(frame, ViewTimeline)->isChecked());
    }

    // The playhead stands where the pane's preview is; a click on the
    // ruler moves the pane there.
    void playheadFollowsThePreview()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(900, 600);
        frame.show();
        QVERIFY(TriggerAction(ActionOf(frame, ViewPreviewPane)));
        QVERIFY(TriggerAction(ActionOf(frame, ViewTimeline)));
        MakeBlackThenWhite(frame);
        CTimelineView& timeline = DockOf(frame).Timeline();
        const PreviewDisplay& display = frame.findChild<CPreviewPane*>()->Display();
        frame.Session().Document().GetRows().SetCurrentRow(1);
        QTRY_COMPARE(display.GetFrameTime(), 4000);
        QCOMPARE(timeline.Playhead(), 4000);

        timeline.SetZoom(40);
        const int x = timeline.Geometry().XOfTime(1500);
        QTest::mouseClick(timeline.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
        QTRY_COMPARE(display.GetFrameTime(), 1500);
        QCOMPARE(timeline.Playhead(), 1500);
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // An edge dragged in the window's timeline is one step: Edit > Undo
    // takes the whole drag back, Redo puts it again.
    void edgeDragIsOneUndoStep()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(900, 600);
        frame.show();
        QVERIFY(TriggerAction(ActionOf(frame, ViewTimeline)));
        MakeBlackThenWhite(frame);
        CTimelineView& timeline = DockOf(frame).Timeline();
        timeline.SetZoom(40);
        const int steps = frame.Session().History().Count();
        const QRect block = timeline.BlockRect(0);
        const QPoint edge(block.right() + 1, block.center().y());
        QTest::mousePress(timeline.viewport(), Qt::LeftButton, Qt::NoModifier, edge);
        for (int dx = 4; dx <= 60; dx += 4)
            QTest::mouseMove(timeline.viewport(), edge + QPoint(dx, 0));
        QTest::mouseRelease(timeline.viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(60, 0));
        RecordRows& rows = frame.Session().Document().GetRows();
        QCOMPARE(rows.GetRowDuration(0), 5500);
        QCOMPARE(frame.Session().History().Count(), steps + 1);
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(rows.GetRowDuration(0), 4000);
        QCOMPARE(rows.GetRowDuration(1), 2000);
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(rows.GetRowDuration(0), 5500);
    }
};

QTEST_MAIN(TestTimelineDock)
#include "tst_TimelineDock.moc"
