#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"
#include "editor/ColorRecordDialog.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/PictureRecordDialog.h"
#include "editor/SlidewrightView.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace Command;
namespace K = RecordKind;

namespace {

const QString kPictures = QStringLiteral(SW_SOURCE_DIR "/examples/pictures/");
// 2004-08-15 12:00 UTC: its packed stamp (month bits 0) unpacks to another
// month, so only a row put back as it was keeps it.
constexpr TimeValue kAugust = 1092571200;

// The view's selection and the rows' current row, which must agree.
int CurrentRow(CMainFrame& frame)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const int current = frame.Session().Document().GetRows().GetCurrentRow();
    const QModelIndexList selected = frame.View().selectionModel()->selectedRows();
    return selected.size() == 1 && selected.front().row() == current ? current : -2;
}

bool TitleMarked(CMainFrame& frame)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return frame.isWindowModified();
}

// Answers the next record dialog: fill sets its widgets, then OK.
void AnswerDialog(std::function<void(QDialog&)> fill)
{
    UiHooks::QueueDialogFiller([fill](QDialog& dialog) {
        fill(dialog);
        qobject_cast<RecordDialog*>(&dialog)->OkButton()->click();
    });
}

void SetDuration(QDialog& dialog, int ms)
{
    dialog.findChild<SpinEdit*>("duration")->SetValue(ms);
}

void ClickRadio(QDialog& dialog, const QString& text)
{
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        if (radio->text() == text)
            radio->click();
    }
}

// Drops files on a row of the list, as the window system does.
void DropOnRow(CMainFrame& frame, const QStringList& paths, int row)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    CSlidewrightView& view = frame.View();
    const QPoint at = view.visualRect(view.model()->index(row, 2)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    const int before = view.model()->rowCount();
    QCoreApplication::sendEvent(view.viewport(), &drop);
    // The pictures go in when the type tests, off the window's thread, answer.
    QTRY_VERIFY(view.model()->rowCount() > before);
}

// One edit as the user makes it: answers queued, then the action (or a drop).
using Edit = std::function<void(CMainFrame&)>;

Edit Trigger(int command, std::function<void()> answer = {})
{
    return [command, answer](CMainFrame& frame) {
        if (answer)
            answer();
        QVERIFY(TriggerAction(ActionOf(frame, command)));
    };
}

Edit EditRecordWith(std::function<void(QDialog&)> fill)
{
    return Trigger(EditRecord, [fill] { AnswerDialog(fill); });
}

} // namespace

Q_DECLARE_METATYPE(Edit)

// Every edit is one step: Undo gives back exactly the rows before it and
// Redo the rows after it, with the row it touched current; the modified
// flag and the title's mark follow the step that was saved.
class TestUndo : public QObject {
    Q_OBJECT

    TempDir m_dir;
    std::string m_path;

    // A saved document with a record of each dialog's kind: a JPEG whose
    // stamp does not survive packing twice, black, a fade in with a link, a
    // wipe left and an animation.
    void OpenFixture(CMainFrame& frame)
    {
        CRealPixRecord picture = MakeRecord(K::JpegPicture, 10000, (kPictures + "sunrise.jpg").toStdString());
        picture.stamp = kAugust;
        CRealPixRecord black = MakeRecord(K::FirstPaletteColor, 2000);
        black.value = 0;
        WriteDocument(m_path, {picture, black, MakeRecord(K::FadeIn, 3000, "http://a/"), MakeRecord(K::WipeLeft, 4000),
                               MakeRecord(K::Animate, 5000)});
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(m_path)));
        QVERIFY(!frame.Session().Document().IsModified());
    }

private slots:
    void initTestCase() { m_path = m_dir.File("show.rps").string(); }
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    void undoAndRedo_data()
    {
        QTest::addColumn<int>("current"); // before the edit
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("undoneRow"); // current after Undo
        QTest::addColumn<int>("redoneRow"); // current after Redo

        const QString png = kPictures + "title.png";
        // clang-format off
        QTest::addRow("insert picture") << 2 << Trigger(InsertPicture, [] { UiHooks::QueueFileAnswer(kPictures + "hills.jpg"); })
                                        << "Insert JPEG Picture" << 2 << 3;
        QTest::addRow("insert red")     << 5 << Trigger(InsertRed)        << "Insert Color 'red'"  << 5 << 6;
        QTest::addRow("insert custom")  << 0 << Trigger(InsertCustomColor, [] { UiHooks::QueueColorAnswer(QColor(255, 128, 0)); })
                                        << "Insert Custom color" << 0 << 1;
        QTest::addRow("insert fade in") << 1 << Trigger(InsertFadeIn)     << "Insert Fade In"      << 1 << 2;
        QTest::addRow("insert push up") << 4 << Trigger(InsertPushUp)     << "Insert Push Up"      << 4 << 5;
        QTest::addRow("insert animate") << 3 << Trigger(InsertAnimate)    << "Insert Animate"      << 3 << 4;
        QTest::addRow("edit picture")   << 0 << EditRecordWith([png](QDialog& d) {
                                                    d.findChild<QLineEdit*>("source")->setText(png);
                                                    QTRY_VERIFY(!qobject_cast<PictureRecordDialog*>(&d)->IsLoading());
                                                    SetDuration(d, 7000);
                                                })                        << "Edit Record"         << 0 << 0;
        QTest::addRow("edit colour")    << 1 << EditRecordWith([](QDialog& d) {
                                                    d.findChild<QComboBox*>("colorList")->setCurrentText("Navy");
                                                    SetDuration(d, 2500);
                                                })                        << "Edit Record"         << 1 << 1;
        QTest::addRow("edit fade")      << 2 << EditRecordWith([](QDialog& d) {
                                                    ClickRadio(d, "&Cross Fade");
                                                    d.findChild<QLineEdit*>("link")->setText("http://b/");
                                                })                        << "Edit Record"         << 2 << 2;
        QTest::addRow("edit wipe")      << 3 << EditRecordWith([](QDialog& d) { d.findChild<QCheckBox*>()->click(); })
                                                                          << "Edit Record"         << 3 << 3;
        QTest::addRow("edit animate")   << 4 << EditRecordWith([](QDialog& d) { SetDuration(d, 4500); })
                                                                          << "Edit Record"         << 4 << 4;
        QTest::addRow("delete picture") << 0 << Trigger(EditDelete)       << "Delete"              << 0 << 0;
        QTest::addRow("delete last")    << 4 << Trigger(EditDelete)       << "Delete"              << 4 << 4;
        QTest::addRow("delete all")     << 3 << Trigger(EditDeleteAll)    << "Delete All"          << 0 << 0;
        QTest::addRow("drop three")     << 5 << Edit([](CMainFrame& frame) {
                                                    DropOnRow(frame, {kPictures + "title.png", kPictures + "bounce.gif",
                                                                      kPictures + "meadow.jpg"}, 1);
                                                })                        << "Insert Pictures"     << 1 << 4;
        // clang-format on
    }

    void undoAndRedo()
    {
        QFETCH(int, current);
        QFETCH(Edit, edit);
        QFETCH(QString, step);
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        OpenFixture(frame);
        frame.Session().Document().GetRows().SetCurrentRow(current);
        const QStringList before = RecordLines(frame);

        edit(frame);
        const QStringList after = RecordLines(frame);
        QVERIFY(after != before);
        QVERIFY(TitleMarked(frame));
        QCOMPARE(frame.Session().History().Count(), 1);
        QCOMPARE(ActionOf(frame, EditUndo)->text(), "&Undo " + step + "\tCtrl+Z");

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RecordLines(frame), before);
        QTEST(CurrentRow(frame), "undoneRow");
        QVERIFY(!frame.Session().Document().IsModified());
        QVERIFY(!TitleMarked(frame));
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());
        QCOMPARE(ActionOf(frame, EditRedo)->text(), "&Redo " + step + "\tCtrl+Y");

        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(RecordLines(frame), after);
        QTEST(CurrentRow(frame), "redoneRow");
        QVERIFY(frame.Session().Document().IsModified());
        QVERIFY(TitleMarked(frame));
        QVERIFY(!ActionOf(frame, EditRedo)->isEnabled());
    }

    // The keys of Undo and Redo reach their actions from the list.
    void keys()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        const RecordRows& rows = frame.Session().Document().GetRows();
        const std::pair<QKeySequence, int> presses[] = {
            {QKeySequence(Qt::CTRL | Qt::Key_Z), 0},
            {QKeySequence(Qt::CTRL | Qt::Key_Y), 1},
            {QKeySequence(Qt::ALT | Qt::Key_Backspace), 0},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 1},
        };
        for (const auto& [keys, records] : presses) {
            QTest::keySequence(frame.View().viewport(), keys);
            QCOMPARE(rows.GetRecordCount(), records);
        }
    }

    // Undo back to the step that was saved clears the modified flag and the
    // title's mark; a step on either side of it sets them.
    void savedStepIsUnmodified()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenFixture(frame);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeOut)));
        QVERIFY(TriggerAction(ActionOf(frame, FileSave)));
        QVERIFY(!TitleMarked(frame));
        QVERIFY(TriggerAction(ActionOf(frame, InsertWipeUp)));
        QVERIFY(TitleMarked(frame));

        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(!frame.Session().Document().IsModified());
        QVERIFY(!TitleMarked(frame));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(frame.Session().Document().IsModified());
        QVERIFY(TitleMarked(frame));
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QVERIFY(!TitleMarked(frame));
    }

    // With "Editor"/"UndoLimit" at 3, the fourth step drops the first: three
    // Undos lead back to the rows after the first insert, and no further.
    void oldestStepGoesBeyondTheLimit()
    {
        MemoryProfile profile;
        profile.WriteProfileInt("Editor", "UndoLimit", 3);
        CMainFrame frame(profile);
        QVERIFY(TriggerAction(ActionOf(frame, InsertFadeIn)));
        const QStringList afterFirst = RecordLines(frame);
        for (int id : {InsertFadeOut, InsertCrossFade, InsertAnimate})
            QVERIFY(TriggerAction(ActionOf(frame, id)));
        QCOMPARE(frame.Session().History().Count(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(RecordLines(frame), afterFirst);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());
        QVERIFY(frame.Session().Document().IsModified()); // the first insert is still there
    }

    // A new or an opened document starts without steps.
    void newAndOpenClearTheSteps_data()
    {
        QTest::addColumn<int>("command");
        QTest::addRow("new") << int(FileNew);
        QTest::addRow("open") << int(FileOpen);
    }

    void newAndOpenClearTheSteps()
    {
        QFETCH(int, command);
        MemoryProfile profile;
        CMainFrame frame(profile);
        OpenFixture(frame);
        QVERIFY(TriggerAction(ActionOf(frame, InsertBlack)));
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QVERIFY(TriggerAction(ActionOf(frame, InsertWhite)));
        UiHooks::QueueMessageAnswer(QMessageBox::No); // do not save the changes
        if (command == FileOpen)
            UiHooks::QueueFileAnswer(QString::fromStdString(m_path));
        QVERIFY(TriggerAction(ActionOf(frame, command)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCOMPARE(frame.Session().History().Count(), 0);
        QVERIFY(!ActionOf(frame, EditUndo)->isEnabled());
        QVERIFY(!ActionOf(frame, EditRedo)->isEnabled());
        QCOMPARE(ActionOf(frame, EditUndo)->text(), QString("&Undo\tCtrl+Z"));
        QVERIFY(!frame.Session().Document().IsModified());
    }
};

QTEST_MAIN(TestUndo)
#include "tst_Undo.moc"
