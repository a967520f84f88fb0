#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/FrameStatusBar.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/TimeValues.h"
#include "preview/ui/PreviewWindow.h"
#include "script/Metafile.h"
#include "support/RowDuration.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <QToolBar>
#include <QUrl>

#include <utility>

using namespace Command;
namespace K = RecordKind;

// The main window through its real actions, offscreen.
class TestMainFrame : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // Records go in above the current row; the end mark stays current, so
    // the inserts keep their order.
    void insertsAboveTheCurrentRow()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, 5, K::EndMark}));
        RecordRows& rows = frame.Session().Document().GetRows();
        QCOMPARE(rows.GetCurrentRow(), 2);

        rows.SetCurrentRow(1);
        QVERIFY(TriggerAction(ActionOf(frame, InsertWipeUp)));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, K::WipeUp, 5, K::EndMark}));
        QCOMPARE(rows.GetCurrentRow(), 2);
        QVERIFY(frame.Session().Document().IsModified());
        QVERIFY(frame.isWindowModified());
    }

    void statusPanes()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        CFrameStatusBar& panes = frame.StatusPanes();
        QCOMPARE(panes.RecordText(), QString("End"));
        QCOMPARE(panes.StartTimeText(), QString("0.0"));
        QCOMPARE(panes.currentMessage(), QString("Ready"));

        RecordRows& rows = frame.Session().Document().GetRows();
        for (int id : {InsertBlack, InsertFadeOut, InsertAnimate})
            QVERIFY(TriggerAction(ActionOf(frame, id)));
        ChangeDuration(rows, 0, 10000);
        ChangeDuration(rows, 1, 5000);
        // The panes follow the rows in the next turn of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(panes.StartTimeText(), QString::fromStdString(FormatDurationText(rows.GetTotalDuration())));
        rows.SetCurrentRow(2);
        QCoreApplication::processEvents();
        QCOMPARE(panes.RecordText(), QString("Rec 3"));
        QCOMPARE(panes.StartTimeText(), QString("15.0"));
        // With no current row the panes keep what they show.
        rows.SetCurrentRow(-1);
        QCoreApplication::processEvents();
        QCOMPARE(panes.RecordText(), QString("Rec 3"));
        rows.SetCurrentRow(0);
        QCoreApplication::processEvents();
        QCOMPARE(panes.RecordText(), QString("Rec 1"));
        QCOMPARE(panes.StartTimeText(), QString("0.0"));
    }

    // The length pane follows inserts, Undo and Redo; a new current row moves
    // the start pane only.
    void lengthPane()
    {
        MemoryProfile profile;
        profile.WriteProfileInt("Duration", "Color", 65000);
        profile.WriteProfileInt("Duration", "FadeIn", 2500);
        CMainFrame frame(profile);
        CFrameStatusBar& panes = frame.StatusPanes();
        QCOMPARE(panes.LengthText(), QString("Length 0:00.0"));
        for (int id : {InsertBlack, InsertWhite, InsertFadeIn})
            QVERIFY(TriggerAction(ActionOf(frame, id)));
        QCoreApplication::processEvents();
        QCOMPARE(panes.LengthText(), QString("Length 2:12.5"));

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCoreApplication::processEvents();
        QCOMPARE(panes.LengthText(), QString("Length 2:10.0"));
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCoreApplication::processEvents();
        QCOMPARE(panes.LengthText(), QString("Length 2:12.5"));

        frame.Session().Document().GetRows().SetCurrentRow(1);
        QCoreApplication::processEvents();
        QCOMPARE(panes.StartTimeText(), QString("65.0"));
        QCOMPARE(panes.LengthText(), QString("Length 2:12.5"));
    }

    // The lock indicators read the key events' lock bits.
    void lockKeyPanes()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QCOMPARE(frame.StatusPanes().CapsText(), QString());
        QKeyEvent capsAndNum(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, 0, 0x12);
        QCoreApplication::sendEvent(&frame.View(), &capsAndNum);
        QCOMPARE(frame.StatusPanes().CapsText(), QString("CAP"));
        QCOMPARE(frame.StatusPanes().NumText(), QString("NUM"));
        QKeyEvent none(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0, 0, 0);
        QCoreApplication::sendEvent(&frame.View(), &none);
        QCOMPARE(frame.StatusPanes().CapsText(), QString());
        QCOMPARE(frame.StatusPanes().NumText(), QString());
    }

    // The actions follow the rows, so a disabled command runs from no menu,
    // button or key.
    void actionsFollowTheRows()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QAction* remove = ActionOf(frame, EditDelete);
        QAction* removeAll = ActionOf(frame, EditDeleteAll);
        QVERIFY(!remove->isEnabled());
        QVERIFY(!removeAll->isEnabled());

        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeOut)));
        QCoreApplication::processEvents(); // the enabling follows in the next turn
        QVERIFY(!remove->isEnabled());     // the end mark is current
        QVERIFY(removeAll->isEnabled());
        frame.Session().Document().GetRows().SetCurrentRow(1);
        QCoreApplication::processEvents();
        QVERIFY(remove->isEnabled());
        QTest::keyClick(&frame.View(), Qt::Key_Delete);
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, K::EndMark}));
        // The end mark moved into the deleted row's place: Delete is off, and
        // neither the key (at once, before the event loop ran) nor the action
        // runs it.
        QSignalSpy ran(remove, &QAction::triggered);
        QTest::keyClick(&frame.View(), Qt::Key_Delete);
        QVERIFY(!remove->isEnabled());
        remove->trigger();
        QCOMPARE(ran.count(), 0);
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::FadeIn, K::EndMark}));

        QVERIFY(TriggerAction(removeAll));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::EndMark}));
        QCoreApplication::processEvents();
        QVERIFY(!removeAll->isEnabled());
    }

    // A command without a handler is shown, disabled; a disabled command's
    // key does not run it.
    void commandsToComeStayDisabled()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QVERIFY(!ActionOf(frame, SettingsEncoder)->isEnabled());
        QAction* play = ActionOf(frame, Play);
        QVERIFY(!play->isEnabled());
        QSignalSpy ran(play, &QAction::triggered);
        QTest::keyClick(&frame, Qt::Key_F5);
        QCOMPARE(ran.count(), 0);
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());
    }

    // Menus and toolbars hold the table's actions in their order.
    void menusAndToolbars()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QStringList titles;
        for (QAction* menu : frame.menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Insert", "&Tools", "&Settings", "&Help"}));

        auto buttons = [](QToolBar& toolbar) {
            QList<int> ids;
            for (QAction* action : toolbar.actions())
                ids << (action->isSeparator() ? 0 : action->data().toInt());
            return ids;
        };
        QCOMPARE(buttons(frame.Toolbar(FrameToolbar::Main)),
                 (QList<int>{57600, 57601, 57603, 0, 57607, 0, 32779, 57635, 57634, 57637, 0, 32825, 32820, 0, 32830,
                             32829, 0, 57664}));
        QCOMPARE(buttons(frame.Toolbar(FrameToolbar::Color)),
                 (QList<int>{32783, 0,     32786, 0,     32791, 32788, 32790, 32789, 32795, 32794,
                             32797, 32792, 32798, 32796, 32801, 32800, 32803, 32802, 32799, 32793}));
        QCOMPARE(
            buttons(frame.Toolbar(FrameToolbar::Effect)),
            (QList<int>{32776, 32777, 32778, 0, 32806, 32807, 32808, 32809, 0, 32811, 32812, 32813, 32814, 0, 32831}));

        QMenu* insert = frame.menuBar()->actions().at(3)->menu();
        QCOMPARE(insert->actions().at(1)->text(), QString("Pale&tte Color"));
        QList<QAction*> palette = insert->actions().at(1)->menu()->actions();
        QCOMPARE(palette.size(), 16);
        QCOMPARE(palette.first()->text(), QString("&Aqua"));
        QCOMPARE(palette.last()->text(), QString("&Yellow"));
    }

    // A hidden toolbar stays hidden at the next start; shown again, it is
    // docked at the top. The toggles are checked while their bar shows.
    void toolbarLayoutSurvivesARestart()
    {
        MemoryProfile profile;
        {
            CMainFrame frame(profile);
            frame.show();
            QVERIFY(ActionOf(frame, ViewColorToolbar)->isChecked());
            QVERIFY(TriggerAction(ActionOf(frame, ViewColorToolbar)));
            QVERIFY(!frame.Toolbar(FrameToolbar::Color).isVisible());
            QVERIFY(!ActionOf(frame, ViewColorToolbar)->isChecked());
            QVERIFY(TriggerAction(ActionOf(frame, ViewStatusBar)));
            QVERIFY(!frame.StatusPanes().isVisible());
            QVERIFY(frame.close());
        }
        QVERIFY(profile.Contains("Dock", "State"));
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(!frame.Toolbar(FrameToolbar::Color).isVisible());
        QVERIFY(!ActionOf(frame, ViewColorToolbar)->isChecked());
        QVERIFY(frame.Toolbar(FrameToolbar::Main).isVisible());
        QVERIFY(ActionOf(frame, ViewMainToolbar)->isChecked());
        QVERIFY(!frame.StatusPanes().isVisible());
        QVERIFY(!ActionOf(frame, ViewStatusBar)->isChecked());

        frame.addToolBar(Qt::LeftToolBarArea, &frame.Toolbar(FrameToolbar::Color));
        QVERIFY(TriggerAction(ActionOf(frame, ViewColorToolbar)));
        QVERIFY(frame.Toolbar(FrameToolbar::Color).isVisible());
        QCOMPARE(frame.toolBarArea(&frame.Toolbar(FrameToolbar::Color)), Qt::TopToolBarArea);
        QVERIFY(ActionOf(frame, ViewColorToolbar)->isChecked());
    }

    // The first time (nothing kept) the window takes two thirds of the
    // screen's free area each way, in its middle.
    void firstWindowSize()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        const QRect free = frame.screen()->availableGeometry();
        QCOMPARE(frame.size(), QSize(free.width() * 2 / 3, free.height() * 2 / 3));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QPoint offset = frame.frameGeometry().center() - free.center();
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(frame.windowTitle(), QString("Untitled[*] - Slidewright"));
        QVERIFY(!frame.isWindowModified());
    }

    // Dropped on the frame or on the list: one document in any letter case
    // opens, once the drop is over (the save question must not hold the drag
    // source); anything else goes to the list.
    void drops_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("onList");
        QTest::addRow("show.rps") << QStringList{"show.rps"} << true << false;
        QTest::addRow("SHOW.RPS") << QStringList{"SHOW.RPS"} << true << false;
        QTest::addRow("Show.Rps") << QStringList{"Show.Rps"} << true << false;
        QTest::addRow("show.rps on the list") << QStringList{"show.rps"} << true << true;
        QTest::addRow("two with a document") << QStringList{"show.rps", "b.jpg"} << false << false;
        QTest::addRow("a picture") << QStringList{"b.jpg"} << false << false;
    }

    void drops()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, opens);
        QFETCH(bool, onList);
        TempDir dir;
        QList<QUrl> urls;
        for (const QString& name : names) {
            const std::string path = dir.File(name.toStdString()).string();
            if (name.endsWith(".rps", Qt::CaseInsensitive))
                WriteDocument(path, {MakeRecord(K::Animate, 3000)});
            else
                dir.Write(name.toStdString(), ReadFileBytes(SW_SOURCE_DIR "/examples/pictures/sunrise.jpg"));
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        if (opens) {
            QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
            UiHooks::QueueMessageAnswer(QMessageBox::No);
        }
        QMimeData data;
        data.setUrls(urls);
        // Onto the status bar: no row under it, so the list takes the files at its end.
        QWidget* target = onList ? frame.View().viewport() : static_cast<QWidget*>(&frame);
        const QPoint point = onList ? QPoint(5, 5) : frame.StatusPanes().geometry().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);

        if (opens) {
            QVERIFY2(UiHooks::HasQueuedAnswers(), "the save question came inside the drop");
            QVERIFY(frame.Session().Document().GetPathName().empty());
            QCoreApplication::processEvents();
            QVERIFY(!UiHooks::HasQueuedAnswers());
            QCOMPARE(QString::fromStdString(frame.Session().Document().GetPathName()), urls.first().toLocalFile());
            QCOMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::EndMark}));
        } else {
            QVERIFY(frame.Session().Document().GetPathName().empty());
            // The picture goes in when its type test, off the window's thread, answers.
            QTRY_COMPARE(RowKinds(frame), (std::vector<int>{K::JpegPicture, K::EndMark}));
        }
    }

    // A drop whose type tests answer while Edit Record is open waits for
    // the dialog: the edit changes the record it was opened on, then the
    // picture goes in above the row it was dropped on, as a step of its own.
    void dropWaitsForAnOpenDialog()
    {
        TempDir dir;
        const std::string path = dir.File("show.rps").string();
        WriteDocument(path, {MakeRecord(K::Animate, 3000), MakeRecord(K::Animate, 3000), MakeRecord(K::FadeIn, 2000)});
        const std::string picture =
            dir.Write("b.jpg", ReadFileBytes(SW_SOURCE_DIR "/examples/pictures/sunrise.jpg")).string();
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.resize(640, 480);
        frame.show();
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
        RecordRows& rows = frame.Session().Document().GetRows();
        rows.SetCurrentRow(2);
        // The pool's threads held, so the drop's type tests answer only
        // once the dialog is open.
        HeldPool held;

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(picture))});
        CSlidewrightView& view = frame.View();
        const QPoint point = view.visualRect(view.model()->index(0, 1)).center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &drop);
        QVERIFY(drop.isAccepted());

        int recordsWhileOpen = -1;
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Edit Fade Effect"));
            // The type tests answer, and their answer is delivered, while the dialog is open.
            held.Release();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            recordsWhileOpen = rows.GetRecordCount();
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                if (button->text() == "&Cross Fade")
                    button->click();
            dialog.accept();
        });
        QVERIFY(TriggerAction(ActionOf(frame, EditRecord)));
        QTRY_COMPARE(rows.GetRecordCount(), 4);
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::JpegPicture, K::Animate, K::Animate, K::CrossFade, K::EndMark}));
        QCOMPARE(recordsWhileOpen, 3);
        QCOMPARE(frame.Session().History().UndoText(), QString("Insert Pictures"));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RowKinds(frame), (std::vector<int>{K::Animate, K::Animate, K::CrossFade, K::EndMark}));
    }

    // Preview plays the rows as they are, from the current record's start.
    void previewFromTheCurrentRecord()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(!ActionOf(frame, ViewPreview)->isEnabled());
        for (int id : {InsertBlack, InsertFadeIn, InsertWhite})
            QVERIFY(TriggerAction(ActionOf(frame, id)));
        RecordRows& rows = frame.Session().Document().GetRows();
        ChangeDuration(rows, 0, 4000);
        rows.SetCurrentRow(1);
        QVERIFY(TriggerAction(ActionOf(frame, ViewPreview)));
        CPreviewWindow* preview = frame.Session().Preview();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->findChild<QSlider*>()->value(), 4000);
        QAction* pause = preview->findChild<QAction*>("previewPause");
        QVERIFY(pause && pause->isEnabled());
        pause->trigger();

        // Again: the same window, from the new current row.
        rows.SetCurrentRow(0);
        QVERIFY(TriggerAction(ActionOf(frame, ViewPreview)));
        QCOMPARE(frame.Session().Preview(), preview);
        QCOMPARE(preview->findChild<QSlider*>()->value(), 0);
        preview->findChild<QAction*>("previewPause")->trigger();
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // Play opens the last publication; with no desktop player for .ram
    // files (none offscreen), our own player shows the script the metafile
    // names, from its start, rather than the rows.
    void playFallsBackToThePreview()
    {
        TempDir dir;
        std::filesystem::create_directory(dir.File("pub"));
        const std::string script = dir.WriteText("pub/demo.rp", "<imfl>\n"
                                                                "<head duration=\"9.5\" width=\"64\" height=\"48\"/>\n"
                                                                "<fill start=\"0\" color=\"#ff0000\"/>\n"
                                                                "</imfl>\n")
                                       .string();
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        QVERIFY(!ActionOf(frame, Play)->isEnabled());
        frame.Session().Document().SetPathName(dir.File("show.rps").string());
        frame.Session().Document().SetPublishedScript(script);
        QVERIFY(SaveMetafile(dir.File("pub/show.ram").string(), "show.rps", script, PublishMode::Local));
        QVERIFY(TriggerAction(ActionOf(frame, InsertWhite))); // any change checks the rules again
        QVERIFY(TriggerAction(ActionOf(frame, Play)));
        CPreviewWindow* preview = frame.Session().Preview();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->findChild<QSlider*>()->maximum(), 9500);
        QCOMPARE(preview->findChild<QSlider*>()->value(), 0);
        preview->findChild<QAction*>("previewPause")->trigger();
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    void aboutBox()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        QStringList texts;
        QString title;
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            title = dialog.windowTitle();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            dialog.accept();
        });
        QVERIFY(TriggerAction(ActionOf(frame, AppAbout)));
        QCOMPARE(title, QString("About Slidewright"));
        QVERIFY(texts.contains("Slidewright, ver. 1.9"));
        QVERIFY(texts.contains("This software is based in part on the work of the Independent JPEG Group."));
    }

    // Closing the window takes the view, its list model and the preview down
    // before the rows they read (a use after free shows under the sanitizer
    // build of these tests, or valgrind).
    void closingTheWindowWithRecords()
    {
        MemoryProfile profile;
        auto* frame = new CMainFrame(profile);
        frame->show();
        for (int id : {InsertFadeIn, InsertBlack, InsertAnimate})
            QVERIFY(TriggerAction(ActionOf(*frame, id)));
        QVERIFY(TriggerAction(ActionOf(*frame, ViewPreview)));
        QVERIFY(frame->Session().Preview());
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        QVERIFY(frame->close());
        delete frame;
        // The preview, open to the end, kept its place for the next time.
        QVERIFY(!profile.GetProfileString("Editor", "PreviewGeometry", "").empty());
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
