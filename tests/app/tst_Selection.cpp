#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/RowSelection.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "support/TempDir.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace Command;
namespace K = RecordKind;

namespace {

const QString kPictures = QStringLiteral(SW_SOURCE_DIR "/examples/pictures/");
// A stamp whose packed form unpacks to another month: only a row put back
// as it was keeps it.
constexpr TimeValue kAugust = 1092571200;

// Six records of six kinds told apart by their durations 1..6 s: a fade in
// with a link, a JPEG with a stamp, black, a wipe left with a link, a
// custom colour and an animation.
std::vector<CRealPixRecord> FixtureRecords()
{
    CRealPixRecord picture = MakeRecord(K::JpegPicture, 2000, (kPictures + "sunrise.jpg").toStdString());
    picture.stamp = kAugust;
    CRealPixRecord custom = MakeRecord(K::CustomColor, 5000);
    custom.value = 0x123456;
    return {MakeRecord(K::FadeIn, 1000, "http://a/1"),   picture, MakeRecord(K::FirstPaletteColor, 3000),
            MakeRecord(K::WipeLeft, 4000, "http://a/4"), custom,  MakeRecord(K::Animate, 6000)};
}

const RecordRows& Rows(CMainFrame& frame)
{
    return frame.Session().Document().GetRows();
}

// The durations in seconds, one per record: "1 2 3 4 5 6".
QString Order(CMainFrame& frame)
{
    QStringList seconds;
    for (int row = 0; row < Rows(frame).GetRecordCount(); ++row)
        seconds << QString::number(Rows(frame).GetRowDuration(row) / 100 / 10.0);
    return seconds.join(' ');
}

// The selected rows of the view's selection model, "1 2 3"; the end mark too.
QString SelectedRows(CSlidewrightView& view)
{
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        if (view.selectionModel()->isRowSelected(row, QModelIndex()))
            rows << QString::number(row);
    }
    return rows.join(' ');
}

QPoint TypeCell(CSlidewrightView& view, int row)
{
    return view.visualRect(view.model()->index(row, 0)).center();
}

void Click(CSlidewrightView& view, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, TypeCell(view, row));
}

// What the user does in the window: a selection or an edit.
using Select = std::function<void(CMainFrame&)>;
using Edit = Select;

const Select kContiguous = [](CMainFrame& frame) {
    Click(frame.View(), 1);
    Click(frame.View(), 3, Qt::ShiftModifier);
};
const Select kWithGaps = [](CMainFrame& frame) {
    Click(frame.View(), 0);
    Click(frame.View(), 2, Qt::ControlModifier);
    Click(frame.View(), 4, Qt::ControlModifier);
};
const Select kAll = [](CMainFrame& frame) { QVERIFY(TriggerAction(ActionOf(frame, EditSelectAll))); };
const Select kToEndMark = [](CMainFrame& frame) {
    Click(frame.View(), 3);
    QTest::keyClick(&frame.View(), Qt::Key_End, Qt::ShiftModifier);
};
const Select kOneRow = [](CMainFrame& frame) { Click(frame.View(), 2); };

Edit Trigger(int command)
{
    return [command](CMainFrame& frame) { QVERIFY(TriggerAction(ActionOf(frame, command))); };
}

const Edit kCopyPaste = [](CMainFrame& frame) {
    QVERIFY(TriggerAction(ActionOf(frame, EditCopy)));
    QVERIFY(TriggerAction(ActionOf(frame, EditPaste)));
};

// A drag of the selection, started on its first record, onto row, as the
// window system delivers it (with Ctrl: a copy).
Edit DragOnto(int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    return [row, keys](CMainFrame& frame) {
        CSlidewrightView& view = frame.View();
        std::unique_ptr<QMimeData> data(view.MakeSelectionDragData(view.Selection().Records().front()));
        QVERIFY(data != nullptr);
        const QPoint at = TypeCell(view, row);
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(view.viewport(), &drop);
        QVERIFY(drop.isAccepted());
    };
}

const Edit kSetDuration = [](CMainFrame& frame) {
    UiHooks::QueueDialogFiller([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("duration")->setText(QStringLiteral("7.5"));
        dialog.accept();
    });
    QVERIFY(TriggerAction(ActionOf(frame, EditSetDuration)));
};

void Open(CMainFrame& frame, const std::string& path, const std::vector<CRealPixRecord>& records)
{
    frame.resize(640, 480);
    frame.show();
    WriteDocument(path, records);
    QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
    frame.View().setFocus();
}

// The Duration cell's editor while one is open.
QLineEdit* CellEditor(CSlidewrightView& view)
{
    return view.viewport()->findChild<QLineEdit*>();
}

} // namespace

Q_DECLARE_METATYPE(Select)
Q_DECLARE_METATYPE(std::function<void(QDialog&)>)

// Rows selected together: every command on the selection is one step,
// named for how many records it took, and Undo gives back exactly the rows
// before it; with one row selected each is what it always was.
class TestSelection : public QObject {
    Q_OBJECT

    TempDir m_dir;
    std::string m_path;

private slots:
    void initTestCase() { m_path = m_dir.File("show.rps").string(); }
    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
    }

    // Clicks, Shift, Ctrl, Shift+End and Select All make the selection the
    // commands read; Select All leaves the end mark out.
    void selections_data()
    {
        QTest::addColumn<Select>("select");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("current");
        QTest::addRow("contiguous") << kContiguous << "1 2 3" << 3;
        QTest::addRow("with gaps") << kWithGaps << "0 2 4" << 4;
        QTest::addRow("all") << kAll << "0 1 2 3 4 5" << 0;
        QTest::addRow("ctrl+a") << Select([](CMainFrame& frame) {
            QVERIFY(QTest::qWaitForWindowActive(&frame)); // the window's keys reach its actions
            Click(frame.View(), 3);
            QTest::keyClick(&frame.View(), Qt::Key_A, Qt::ControlModifier);
        }) << "0 1 2 3 4 5" << 3;
        QTest::addRow("shift+down") << Select([](CMainFrame& frame) {
            Click(frame.View(), 1);
            QTest::keyClick(&frame.View(), Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(&frame.View(), Qt::Key_Down, Qt::ShiftModifier);
        }) << "1 2 3" << 3;
        QTest::addRow("ctrl+click off") << Select([](CMainFrame& frame) {
            kContiguous(frame);
            Click(frame.View(), 2, Qt::ControlModifier);
        }) << "1 3" << 2;
        QTest::addRow("to the end mark") << kToEndMark << "3 4 5 6" << 6;
        QTest::addRow("one row") << kOneRow << "2" << 2;
    }

    void selections()
    {
        QFETCH(Select, select);
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        select(frame);
        QTEST(SelectedRows(frame.View()), "selected");
        QTEST(Rows(frame).GetCurrentRow(), "current");
    }

    // With SW_SCREENSHOT_DIR set: the window photographed with the pictures
    // of a short show selected (Ctrl+click), named relative to the folder
    // the test runs in.
    void photographSelection()
    {
        const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("SW_SCREENSHOT_DIR is not set");
        const auto picture = [](const char* name) {
            return MakeRecord(K::JpegPicture, 5000, QDir::current().relativeFilePath(kPictures + name).toStdString());
        };
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path,
             {MakeRecord(K::FadeIn, 2000), picture("sunrise.jpg"), MakeRecord(K::CrossFade, 1500), picture("hills.jpg"),
              MakeRecord(K::WipeLeft, 1000), picture("meadow.jpg"), MakeRecord(K::FadeOut, 2000)});
        Click(frame.View(), 1);
        Click(frame.View(), 3, Qt::ControlModifier);
        Click(frame.View(), 5, Qt::ControlModifier);
        QTest::qWait(1500); // the thumbnails and the window's panes follow
        QVERIFY(frame.grab().save(QDir(folder).filePath(QStringLiteral("editor-selection.png"))));
    }

    void editsOfTheSelection_data()
    {
        QTest::addColumn<Select>("select");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("order"); // the records' durations after the edit
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("selectedAfter"); // the rows selected after the edit

        // What each edit leaves: the order of the records and the rows selected.
        struct After {
            const char* order;
            const char* selected;
        };
        struct Case {
            const char* name;
            Select select;
            int count;
            After deleted, pasted;
            int dragTo;
            After moved, copied, retimed;
            bool moves = true;
        };
        // clang-format off
        const Case cases[] = {
            {"contiguous", kContiguous, 3, {"1 5 6", "1"}, {"1 2 3 2 3 4 4 5 6", "6"}, 0,
             {"2 3 4 1 5 6", "0 1 2"}, {"2 3 4 1 2 3 4 5 6", "0 1 2"}, {"1 7.5 7.5 7.5 5 6", "1 2 3"}},
            {"with gaps", kWithGaps, 3, {"2 4 6", "0"}, {"1 2 3 4 1 3 5 5 6", "7"}, 6,
             {"2 4 6 1 3 5", "3 4 5"}, {"1 2 3 4 5 6 1 3 5", "6 7 8"}, {"7.5 2 7.5 4 7.5 6", "0 2 4"}},
            // Every record dropped on the end mark, just below them: nothing moves.
            {"all", kAll, 6, {"", "0"}, {"1 2 3 4 5 6 1 2 3 4 5 6", "6"}, 6,
             {"1 2 3 4 5 6", "0 1 2 3 4 5"}, {"1 2 3 4 5 6 1 2 3 4 5 6", "6 7 8 9 10 11"},
             {"7.5 7.5 7.5 7.5 7.5 7.5", "0 1 2 3 4 5"}, false},
            {"to the end mark", kToEndMark, 3, {"1 2 3", "3"}, {"1 2 3 4 5 6 4 5 6", "9"}, 0,
             {"4 5 6 1 2 3", "0 1 2"}, {"4 5 6 1 2 3 4 5 6", "0 1 2"}, {"1 2 3 7.5 7.5 7.5", "3 4 5 6"}},
        };
        // clang-format on
        for (const Case& c : cases) {
            const QString records = QStringLiteral(" %1 Records").arg(c.count);
            const auto add = [&](const char* edit, Edit run, After after, const QString& step) {
                QTest::addRow("%s: %s", c.name, edit) << c.select << run << after.order << step << after.selected;
            };
            add("delete", Trigger(EditDelete), c.deleted, "Delete" + records);
            add("cut", Trigger(EditCut), c.deleted, "Cut" + records);
            add("copy, paste", kCopyPaste, c.pasted, "Paste" + records);
            add("drag", DragOnto(c.dragTo), c.moved, c.moves ? "Move" + records : QString());
            add("ctrl+drag", DragOnto(c.dragTo, Qt::ControlModifier), c.copied, "Copy" + records);
            add("set duration", kSetDuration, c.retimed, "Set Duration of" + records);
        }
        // One row selected: the commands and their names as they always were.
        // clang-format off
        QTest::addRow("one row: delete")       << kOneRow << Trigger(EditDelete)  << "1 2 4 5 6"     << "Delete"       << "2";
        QTest::addRow("one row: cut")          << kOneRow << Trigger(EditCut)     << "1 2 4 5 6"     << "Cut"          << "2";
        QTest::addRow("one row: copy, paste")  << kOneRow << kCopyPaste           << "1 2 3 3 4 5 6" << "Paste"        << "3";
        QTest::addRow("one row: drag")         << kOneRow << DragOnto(0)          << "3 1 2 4 5 6"   << "Move Record"  << "0";
        QTest::addRow("one row: ctrl+drag")    << kOneRow << DragOnto(0, Qt::ControlModifier) << "3 1 2 3 4 5 6" << "Copy Record" << "0";
        QTest::addRow("one row: set duration") << kOneRow << kSetDuration         << "1 2 7.5 4 5 6" << "Set Duration" << "2";
        // clang-format on
    }
    // Each edit is one step: Undo gives back exactly the rows before it
    // (stamps, links and colours too), Redo exactly the rows after it. No
    // step named: the list stays as it is and no step is taken. Rows that
    // were dragged stay selected where they land.
    void editsOfTheSelection()
    {
        QFETCH(Select, select);
        QFETCH(Edit, edit);
        QFETCH(QString, order);
        QFETCH(QString, step);
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        const QStringList before = RecordLines(frame);
        select(frame);

        edit(frame);
        QCOMPARE(Order(frame), order);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QTEST(SelectedRows(frame.View()), "selectedAfter");
        if (step.isEmpty()) {
            QCOMPARE(frame.Session().History().Count(), 0);
            return;
        }
        QCOMPARE(frame.Session().History().Count(), 1);
        QCOMPARE(frame.Session().History().UndoText(), step);
        const QStringList after = RecordLines(frame);

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RecordLines(frame), before);
        QVERIFY(!frame.Session().Document().IsModified());
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(RecordLines(frame), after);
        // Whatever the edit left current is selected.
        QVERIFY(frame.View().selectionModel()->isRowSelected(Rows(frame).GetCurrentRow(), QModelIndex()));
    }

    // The end mark alone selected leaves nothing to delete, copy or retime;
    // a selection that reaches it may.
    void endMarkIsNoRecord()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        Click(frame.View(), 6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        for (int command : {EditDelete, EditCut, EditCopy, EditSetDuration})
            QVERIFY2(!ActionOf(frame, command)->isEnabled(), qPrintable(ActionOf(frame, command)->text()));
        Click(frame.View(), 5, Qt::ShiftModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        for (int command : {EditDelete, EditCut, EditCopy, EditSetDuration})
            QVERIFY2(ActionOf(frame, command)->isEnabled(), qPrintable(ActionOf(frame, command)->text()));
    }

    // Other programs read copied records as text, a line per record with
    // the list's columns; another window pastes every record, in order.
    void copiedRecordsGoToAnotherWindow()
    {
        MemoryProfile profile;
        CMainFrame source(profile);
        CMainFrame target(profile);
        Open(source, m_path, FixtureRecords());
        target.show();
        kWithGaps(source);
        QVERIFY(TriggerAction(ActionOf(source, EditCopy)));
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Fade In\t1.0\t\thttp://a/1"));
        QCOMPARE(lines[1], QStringLiteral("Color 'black'\t3.0\t#000000\t"));

        QVERIFY(TriggerAction(ActionOf(target, EditPaste)));
        QCOMPARE(Order(target), QStringLiteral("1 3 5"));
        const QStringList sourceLines = RecordLines(source);
        QCOMPARE(RecordLines(target), QStringList({sourceLines[0], sourceLines[2], sourceLines[4]}));
        QCOMPARE(target.Session().History().UndoText(), QStringLiteral("Paste 3 Records"));
    }

    // A Ctrl+drag brings records in as a paste does: copies that would make
    // a document the reader refuses are not made, and the rows stay.
    void copiesByDragKeepTheDocumentsLimit()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        // 9 MB of links: a copy of every record would be 18 MB.
        Open(frame, m_path,
             std::vector<CRealPixRecord>(140, MakeRecord(K::WipeUp, 3000, std::string(kMaxRecordText, 'w'))));
        QVERIFY(TriggerAction(ActionOf(frame, EditSelectAll)));
        const QStringList before = RecordLines(frame);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        DragOnto(0, Qt::ControlModifier)(frame);
        const QStringList shown = UiHooks::TakeShownMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("Nothing was copied: "), qPrintable(shown.front()));
        QCOMPARE(RecordLines(frame), before);
        QCOMPARE(frame.Session().History().Count(), 0);
    }

    // Set Duration checks what it is given as the record dialogs do: a
    // refused text keeps the dialog open with a message; Cancel changes nothing.
    void setDurationRefusesWhatNoRecordKeeps()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        kContiguous(frame);
        QStringList shown;
        UiHooks::QueueDialogFiller([&shown](QDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>("duration");
            QCOMPARE(box->text(), QStringLiteral("2.0")); // the first selected record's
            for (const char* text : {"", "2,5", "9999999"}) {
                UiHooks::QueueMessageAnswer(QMessageBox::Ok);
                box->setText(QString::fromLatin1(text));
                dialog.accept();
                QVERIFY(!dialog.result());
            }
            shown = UiHooks::TakeShownMessages();
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, EditSetDuration)));
        QCOMPARE(shown, QStringList({QStringLiteral("Please enter a duration in seconds, such as 4 or 4.5."),
                                     QStringLiteral("Please enter a duration in seconds, such as 4 or 4.5."),
                                     QStringLiteral("Please enter a duration of at most 2147483.6 seconds.")}));
        QCOMPARE(Order(frame), QStringLiteral("1 2 3 4 5 6"));
        QCOMPARE(frame.Session().History().Count(), 0);
    }

    // Transitions go between every two pictures with no effect between
    // them, of the whole list while one row is selected, of the selection
    // otherwise; Enter takes a cross fade of its default duration.
    void transitionsBetweenPictures_data()
    {
        QTest::addColumn<QString>("selection"); // rows clicked, with Shift for the last: "2 6"
        QTest::addColumn<std::function<void(QDialog&)>>("answer");
        QTest::addColumn<QString>("kinds"); // of the records after
        QTest::addColumn<QString>("step");

        const std::function<void(QDialog&)> enter = [](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QComboBox*>("kind")->currentText(), QStringLiteral("Cross Fade"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
        const std::function<void(QDialog&)> wipe = [](QDialog& dialog) {
            dialog.findChild<QComboBox*>("kind")->setCurrentText(QStringLiteral("Push Left"));
            dialog.findChild<QLineEdit*>("duration")->setText(QStringLiteral("1.5"));
            dialog.accept();
        };
        // The list: J J Black J FadeIn J G P, and the end mark (rows 0..8).
        // clang-format off
        QTest::addRow("whole list")   << "3"   << enter << "1 24 1 5 24 1 22 1 24 2 24 4" << "Insert 4 Transitions";
        QTest::addRow("a selection")  << "2 6" << wipe  << "1 1 5 1 22 1 30 2 4"       << "Insert Transition";
        // clang-format on
    }

    void transitionsBetweenPictures()
    {
        QFETCH(QString, selection);
        QFETCH(std::function<void(QDialog&)>, answer);
        const std::string jpeg = (kPictures + "sunrise.jpg").toStdString();
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path,
             {MakeRecord(K::JpegPicture, 4000, jpeg), MakeRecord(K::JpegPicture, 4000, jpeg),
              MakeRecord(K::FirstPaletteColor, 2000), MakeRecord(K::JpegPicture, 4000, jpeg),
              MakeRecord(K::FadeIn, 1000), MakeRecord(K::JpegPicture, 4000, jpeg),
              MakeRecord(K::GifPicture, 4000, (kPictures + "bounce.gif").toStdString()),
              MakeRecord(K::PngPicture, 4000, (kPictures + "title.png").toStdString())});
        const QStringList clicks = selection.split(' ');
        Click(frame.View(), clicks.front().toInt());
        if (clicks.size() > 1)
            Click(frame.View(), clicks.back().toInt(), Qt::ShiftModifier);
        const QStringList before = RecordLines(frame);
        UiHooks::QueueDialogFiller(answer);

        QVERIFY(TriggerAction(ActionOf(frame, InsertTransitions)));
        QStringList kinds;
        for (int row = 0; row < Rows(frame).GetRecordCount(); ++row)
            kinds << QString::number(Rows(frame).GetRowKind(row));
        QTEST(kinds.join(' '), "kinds");
        QTEST(frame.Session().History().UndoText(), "step");
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RecordLines(frame), before);
    }

    // The effects go in with the duration chosen: Cross Fade's default from
    // the Durations settings, or what was typed.
    void transitionsTakeTheirDuration()
    {
        const std::string jpeg = (kPictures + "sunrise.jpg").toStdString();
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, {MakeRecord(K::JpegPicture, 4000, jpeg), MakeRecord(K::JpegPicture, 4000, jpeg)});
        UiHooks::QueueDialogFiller([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
        QVERIFY(TriggerAction(ActionOf(frame, InsertTransitions)));
        QCOMPARE(Rows(frame).GetRowKind(1), int(K::CrossFade));
        const int crossFadeDefault = Rows(frame).GetRowDuration(1);
        QVERIFY(crossFadeDefault > 0);

        // Nothing missing now: the user is told so and nothing changes.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, InsertTransitions)));
        QCOMPARE(UiHooks::TakeShownMessages().size(), 1);
        QCOMPARE(frame.Session().History().Count(), 1);
    }

    // The Duration cell takes seconds and tenths in place (F2, or a click on
    // the current row's cell): a good duration is one step, a refused one a
    // message and no change, Esc no change.
    void durationInPlace_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("message"); // empty: none
        const QString number = QStringLiteral("Please enter a duration in seconds, such as 4 or 4.5.");
        // clang-format off
        QTest::addRow("good")         << false << "8.5"     << int(Qt::Key_Return) << "1 2 8.5 4 5 6" << "";
        QTest::addRow("good, click")  << true  << "0.3"     << int(Qt::Key_Return) << "1 2 0.3 4 5 6" << "";
        QTest::addRow("empty")        << false << ""        << int(Qt::Key_Return) << "1 2 3 4 5 6"   << number;
        QTest::addRow("not a number") << false << "abc"     << int(Qt::Key_Return) << "1 2 3 4 5 6"   << number;
        QTest::addRow("out of range") << false << "9999999" << int(Qt::Key_Return) << "1 2 3 4 5 6"
                                      << "Please enter a duration of at most 2147483.6 seconds.";
        QTest::addRow("esc")          << false << "8.5"     << int(Qt::Key_Escape) << "1 2 3 4 5 6"   << "";
        // clang-format on
    }

    void durationInPlace()
    {
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, order);
        QFETCH(QString, message);
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        CSlidewrightView& view = frame.View();
        Click(view, 2);
        if (byClick) {
            const QPoint cell = view.visualRect(view.model()->index(2, 1)).center();
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
            QTRY_VERIFY(CellEditor(view) != nullptr && CellEditor(view)->isVisible());
        } else {
            QTest::keyClick(&view, Qt::Key_F2);
        }
        QLineEdit* editor = CellEditor(view);
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QStringLiteral("3.0"));
        if (!message.isEmpty())
            UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        editor->setText(typed);
        QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key(key));
        QTRY_VERIFY(open.isNull() || !open->isVisible());

        QCOMPARE(Order(frame), order);
        QCOMPARE(UiHooks::TakeShownMessages(), message.isEmpty() ? QStringList() : QStringList(message));
        const bool changed = order != QStringLiteral("1 2 3 4 5 6");
        QCOMPARE(frame.Session().History().Count(), changed ? 1 : 0);
        if (!changed)
            return;
        QCOMPARE(frame.Session().History().UndoText(), QStringLiteral("Set Duration"));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(Order(frame), QStringLiteral("1 2 3 4 5 6"));
    }

    // A double click on the current row's Duration cell edits the record in
    // its dialog, not the cell.
    void doubleClickStillEditsTheRecord()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        Open(frame, m_path, FixtureRecords());
        CSlidewrightView& view = frame.View();
        Click(view, 2);
        bool opened = false;
        UiHooks::QueueDialogFiller([&opened](QDialog& dialog) {
            opened = true;
            dialog.reject();
        });
        const QPoint cell = view.visualRect(view.model()->index(2, 1)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(opened);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QVERIFY(CellEditor(view) == nullptr || !CellEditor(view)->isVisible());
    }
};

QTEST_MAIN(TestSelection)
#include "tst_Selection.moc"
