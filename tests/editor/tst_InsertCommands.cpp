/*
 * Runs the editor's insert and edit commands through their actions, then checks the rows, the undo
 * history and the stored settings. A test queues its answers to the file, colour and message
 * dialogs with UiHooks before it triggers an action, because a dialog takes its answer while the
 * action runs. Before each test init() builds new rows, profile, command table, history and
 * commands and connects the table's actions to the commands; cleanup() fails a test that leaves an
 * answer unused. The picture files are made once and shared by the tests.
 */
#include "DialogTestSupport.h"
#include "gui/ActionTrigger.h"

#include "base/MemoryProfile.h"
#include "base/ui/CoreText.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/InsertCommands.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "pictures/ui/ConvertDialog.h"
#include "pictures/ui/PictureFileDialog.h"
#include "support/PictureFixtures.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What a command's record holds.
struct Inserted {
    // The numbers insert_data() expects: 1 to 4 for pictures, from 5 on for the palette colours,
    // 21 for a custom colour, 22 to 33 for the effects.
    int kind;
    // Kept in whole tenths, so a setting of 1234 comes back as 1200.
    int duration;
    QString reference;
    // Red sits in the lowest byte: QColor(255, 128, 0) is 0x0080FF here, while its reference text
    // reads #FF8000.
    ColorValue value;
};

// How a test answers the command's chooser before triggering it.
using Answer = std::function<void(const PictureFiles&)>;

// For commands that open no chooser. insert() calls the answer of every data row, so these rows
// need a callable that queues nothing.
Answer NoAnswer()
{
    return [](const PictureFiles&) {};
}

// Takes a pointer to a member, so a data row can name the file it wants; the path itself is read
// from the PictureFiles that insert() hands over when it calls the answer.
Answer File(QString PictureFiles::*file)
{
    return [file](const PictureFiles& files) { UiHooks::QueueFileAnswer(files.*file); };
}

// The colour is captured by value: the answer is called in insert(), long after the temporary
// QColor of the data row is gone.
Answer Colour(const QColor& colour)
{
    return [colour](const PictureFiles&) { UiHooks::QueueColorAnswer(colour); };
}

} // namespace

// The insert() table has a column of Answers, and addColumn and QFETCH handle a column's values by
// their Qt meta-type.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(QString PictureFiles::*)

// Every insert command run through its action: the record it puts above the
// current row, with the default duration of its kind.
class TestInsertCommands : public QObject {
    Q_OBJECT

private:
    // The objects down to m_commands are rebuilt by init() for each test and each data row, so no
    // test sees the records, settings or undo steps of another.
    std::unique_ptr<RecordRows> m_rows;
    std::unique_ptr<MemoryProfile> m_profile;
    std::unique_ptr<CCommandTable> m_table;
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<CInsertCommands> m_commands;
    std::unique_ptr<PictureFiles> m_files;
    // Counts what m_history reports as modifications. Tests set it to 0 after their set-up and
    // then compare it with what the command alone caused.
    ModifiedCounter m_modified;

    // Two records; the second is current.
    void TwoRecords()
    {
        // Row -1 adds behind the records already there: the fade becomes row 0 and the animation
        // row 1. The rows are filled directly, not by a command, so this leaves no undo step.
        m_rows->InsertRecordRow(RecordKind::FadeIn, 1000, "", kNoColor, "", DefaultStamp(), -1);
        m_rows->InsertRecordRow(RecordKind::Animate, 1000, "", kNoColor, "", DefaultStamp(), -1);
        m_rows->SetCurrentRow(1);
        m_modified.count = 0;
    }

    // Reads a row back in one go, with the reference turned from the local 8-bit text of the model
    // into a QString that compares with file paths.
    Inserted Row(int row) const
    {
        return {m_rows->GetRowKind(row), m_rows->GetRowDuration(row),
                QString::fromLocal8Bit(m_rows->GetRowReference(row).c_str()), m_rows->GetRowValue(row)};
    }

private slots:
    // Qt Test calls this once before all tests, whereas init() and cleanup() run around each test
    // and each data row.
    void initTestCase() { m_files = std::make_unique<PictureFiles>(); }

    void init()
    {
        m_rows = std::make_unique<RecordRows>();
        m_profile = std::make_unique<MemoryProfile>();
        // Settings a user changed: each kind's duration tells which slot it took.
        m_profile->WriteProfileInt("Duration", "Picture", 9000);
        m_profile->WriteProfileInt("Duration", "Color", 7000);
        m_profile->WriteProfileInt("Duration", "FadeIn", 1234); // kept in whole tenths
        m_profile->WriteProfileInt("Duration", "WipeLeft", 3300);
        m_profile->WriteProfileInt("Duration", "WipeUp", 3400);
        m_profile->WriteProfileInt("Duration", "WipeDown", 3500);
        m_table = std::make_unique<CCommandTable>();
        // The history and the commands are constructed from the objects made above, so those have
        // to exist first.
        m_history = std::make_unique<EditHistory>(*m_profile);
        m_commands = std::make_unique<CInsertCommands>(*m_rows, *m_history, *m_profile, nullptr);
        // Tests trigger m_table's actions and never call an insert method themselves, so without
        // this connection no command would run.
        ConnectInsertCommands(*m_table, *m_commands);
        m_modified.Watch(*m_history);
        m_modified.count = 0;
    }

    void cleanup()
    {
        // Catches a chooser or message that was expected but never opened: its answer would still
        // be in the queue.
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
        // Taken down in the reverse of the order in init(): the commands were built on the history
        // and the rows, so they go first. The profile stays until the next init() replaces it.
        m_commands.reset();
        m_history.reset();
        m_rows.reset();
    }

    void insert_data()
    {
        // QFETCH in insert() finds a column by its name and checks its type, so names and types
        // have to match there.
        QTest::addColumn<int>("command");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("reference"); // a picture's is the file of that name
        QTest::addColumn<int>("value");

        // Black's value is 0 as well, so the kind column is what tells a black row from one
        // without a colour.
        const int none = 0; // the value bits of a row that is no colour
        // The cast makes the value an int, the type of its column; Qt Test checks each value's
        // type against the column. The 9000 is the "Picture" duration init() stored, shared by all
        // four picture types.
        QTest::newRow("JPEG") << int(Command::InsertPicture) << File(&PictureFiles::jpeg) << 1 << 9000 << "sunrise.jpg"
                              << none;
        QTest::newRow("GIF") << int(Command::InsertPicture) << File(&PictureFiles::gif) << 2 << 9000 << "still.gif"
                             << none;
        QTest::newRow("GIF animation") << int(Command::InsertPicture) << File(&PictureFiles::animation) << 3 << 9000
                                       << "bounce.gif" << none;
        QTest::newRow("PNG") << int(Command::InsertPicture) << File(&PictureFiles::png) << 4 << 9000 << "title.png"
                             << none;

        // In the order of GetNamedColor(): palette[i] must be the command for colour i. Red, for
        // one, is index 5 in both.
        const int palette[16] = {
            Command::InsertBlack,  Command::InsertWhite, Command::InsertGray,   Command::InsertSilver,
            Command::InsertMaroon, Command::InsertRed,   Command::InsertOlive,  Command::InsertYellow,
            Command::InsertGreen,  Command::InsertLime,  Command::InsertTeal,   Command::InsertAqua,
            Command::InsertNavy,   Command::InsertBlue,  Command::InsertPurple, Command::InsertFuchsia};
        // Kind, reference and value are taken from the model's own table, so these rows check that
        // each command is tied to the right colour, not the colour numbers themselves. They all
        // share the one "Color" duration, 7000.
        for (int i = 0; i < 16; ++i) {
            const NamedColor& colour = GetNamedColor(i);
            QTest::newRow(colour.name) << palette[i] << NoAnswer() << colour.kind << 7000 << colour.text
                                       << colour.value;
        }
        // The kind follows from the colour chosen, not from the command: pure red is found in the
        // palette, so the record gets kind 10 (red) and not 21 (custom).
        QTest::newRow("custom red is the palette red")
            << int(Command::InsertCustomColor) << Colour(QColor(255, 0, 0)) << 10 << 7000 << "#FF0000" << 0x0000FF;
        // Orange is not in the palette, so it stays custom, kind 21. Its value is 255 + 128 * 256,
        // which is 0x0080FF.
        QTest::newRow("custom orange") << int(Command::InsertCustomColor) << Colour(QColor(255, 128, 0)) << 21 << 7000
                                       << "#FF8000" << 0x0080FF;

        // The stored 1234 is cut to whole tenths: 1200.
        QTest::newRow("fade in") << int(Command::InsertFadeIn) << NoAnswer() << 22 << 1200 << "" << none;
        // init() stores no duration for fade out, cross fade, wipe right and animate, so 5000,
        // 8000, 3000 and 10000 are what the commands use when the profile has no entry.
        QTest::newRow("fade out") << int(Command::InsertFadeOut) << NoAnswer() << 23 << 5000 << "" << none;
        QTest::newRow("cross fade") << int(Command::InsertCrossFade) << NoAnswer() << 24 << 8000 << "" << none;
        QTest::newRow("wipe right") << int(Command::InsertWipeRight) << NoAnswer() << 25 << 3000 << "" << none;
        QTest::newRow("wipe left") << int(Command::InsertWipeLeft) << NoAnswer() << 26 << 3300 << "" << none;
        QTest::newRow("wipe up") << int(Command::InsertWipeUp) << NoAnswer() << 27 << 3400 << "" << none;
        QTest::newRow("wipe down") << int(Command::InsertWipeDown) << NoAnswer() << 28 << 3500 << "" << none;
        // A push has no setting of its own here: each of the four takes the duration of the wipe
        // in the same direction, 3000, 3300, 3400 and 3500.
        QTest::newRow("push right") << int(Command::InsertPushRight) << NoAnswer() << 29 << 3000 << "" << none;
        QTest::newRow("push left") << int(Command::InsertPushLeft) << NoAnswer() << 30 << 3300 << "" << none;
        QTest::newRow("push up") << int(Command::InsertPushUp) << NoAnswer() << 31 << 3400 << "" << none;
        QTest::newRow("push down") << int(Command::InsertPushDown) << NoAnswer() << 32 << 3500 << "" << none;
        QTest::newRow("animate") << int(Command::InsertAnimate) << NoAnswer() << 33 << 10000 << "" << none;
    }

    void insert()
    {
        QFETCH(int, command);
        QFETCH(Answer, answer);
        QFETCH(int, kind);
        QFETCH(int, duration);
        QFETCH(QString, reference);
        QFETCH(int, value);
        TwoRecords();
        // Has to come before the trigger, which returns only after the chooser has taken its
        // answer.
        answer(*m_files);
        QVERIFY(TriggerAction(m_table->Action(command)));

        QCOMPARE(m_rows->GetRecordCount(), 3);
        // Row 1 was the current row, so the new record takes that index and the animation moves
        // down to row 2.
        const Inserted row = Row(1);
        QCOMPARE(row.kind, kind);
        QCOMPARE(row.duration, duration);
        // The table names only the file, since the fixture's folder is known at run time; a
        // picture record holds the full path.
        if (IsPictureKind(kind))
            QCOMPARE(row.reference, m_files->folder.filePath(reference));
        else
            QCOMPARE(row.reference, reference);
        QCOMPARE(row.value, value);
        QCOMPARE(m_rows->GetRowLink(1), std::string());
        // The record went above the current row, which stays current.
        QCOMPARE(m_rows->GetRowKind(2), int(RecordKind::Animate));
        QCOMPARE(m_rows->GetCurrentRow(), 2);
        QVERIFY(m_modified.count > 0);
        QVERIFY(UiHooks::TakeShownMessages().isEmpty());
    }

    // With the end mark current, inserts append in the order they are made.
    void insertsAtTheEndKeepTheirOrder()
    {
        // No row is selected first: in empty rows the end mark is row 0 and current. Black goes in
        // at row 0 and pushes the mark to row 1, the fade goes in at row 1 and pushes it to row 2.
        QVERIFY(TriggerAction(m_table->Action(Command::InsertBlack)));
        QVERIFY(TriggerAction(m_table->Action(Command::InsertFadeIn)));
        QCOMPARE(m_rows->GetRowKind(0), 5);
        QCOMPARE(m_rows->GetRowKind(1), 22);
        QCOMPARE(m_rows->GetCurrentRow(), 2);
        QCOMPARE(m_rows->GetRowKind(2), int(RecordKind::EndMark));
    }

    // Cancel in either chooser inserts nothing and leaves the settings alone.
    void choosersCancelled()
    {
        TwoRecords();
        // A recognisable value, so that any rewriting of the setting on Cancel would show in the
        // comparison below.
        m_profile->WriteProfileString("Settings", "Color", "1,2");
        // A null path stands for Cancel in the file dialog, as an invalid QColor does in the
        // colour chooser.
        UiHooks::QueueFileAnswer(QString());
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        UiHooks::QueueColorAnswer(QColor());
        QVERIFY(TriggerAction(m_table->Action(Command::InsertCustomColor)));
        QCOMPARE(m_rows->GetRecordCount(), 2);
        QCOMPARE(m_modified.count, 0);
        QCOMPARE(m_profile->GetProfileString("Settings", "Color", ""), std::string("1,2"));
        // Checked as absent, not as empty: a cancelled choice must not even create the entries.
        QVERIFY(!m_profile->Contains("Settings", "InsertPict"));
        QVERIFY(!m_profile->Contains("Editor", "Color"));
    }

    // The file dialog refuses a file of another type with a message and
    // shows again; Cancel then inserts nothing.
    void otherFileTypeIsRefused()
    {
        TwoRecords();
        // One trigger uses all three answers: the text file is chosen, the message is confirmed,
        // and the dialog that comes back is cancelled.
        UiHooks::QueueFileAnswer(m_files->text);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueFileAnswer(QString());
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        QCOMPARE(m_rows->GetRecordCount(), 2);
        QCOMPARE(m_modified.count, 0);
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({CPictureFileDialog::RefusalText(m_files->text)}));
        QVERIFY(CPictureFileDialog::RefusalText(m_files->text).endsWith(CPictureFileDialog::kNotAPicture));
        QVERIFY(CPictureFileDialog::RefusalText(m_files->text).startsWith(m_files->text + "\n"));
    }

    // A bitmap is offered for conversion, naming it: Yes opens Convert with
    // the bitmap as its source (read, its size shown) and inserts nothing;
    // No brings the file dialog back.
    void bitmapIsOfferedForConversion()
    {
        TwoRecords();
        const QString bitmap = m_files->folder.filePath("scan.bmp");
        QFile file(bitmap);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three pixels by two rows at three bytes each make the 18 bytes of pixel data, all of
        // them 200.
        const Bytes bytes = BuildBmp24(3, 2, Bytes(18, 200));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        // Closed before the dialog runs, so that the bytes are on disk when it reads the file.
        file.close();

        // First pass: the bitmap, No to the question, then Cancel in the file dialog that has come
        // back.
        UiHooks::QueueFileAnswer(bitmap);
        UiHooks::QueueMessageAnswer(QMessageBox::No);
        UiHooks::QueueFileAnswer(QString());
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({CPictureFileDialog::ConversionQuestion(bitmap)}));
        QVERIFY(CPictureFileDialog::ConversionQuestion(bitmap).startsWith(bitmap + "\n"));

        // Second pass, with Yes: the next dialog to open is Convert, which the filler below
        // answers.
        UiHooks::QueueFileAnswer(bitmap);
        UiHooks::QueueMessageAnswer(QMessageBox::Yes);
        QString source, width;
        // Runs while the dialog is open. A failed QVERIFY in here leaves only the filler, so the
        // values are copied out and compared once the action has returned.
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            auto* convert = qobject_cast<ConvertDialog*>(&dialog);
            QVERIFY(convert);
            // The dialog reads its source in the background; QTRY_VERIFY keeps the event loop
            // running until it is done, and only then does the width field hold the picture's
            // size.
            QTRY_VERIFY(!convert->IsBusy());
            source = dialog.findChild<QLineEdit*>("source")->text();
            width = dialog.findChild<QLineEdit*>("width")->text();
            // Ends the modal dialog without converting, so that the action can return.
            dialog.reject();
        });
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        QCOMPARE(source, bitmap);
        // The width given to BuildBmp24, which shows that the file was really read.
        QCOMPARE(width, QString("3"));
        QCOMPARE(m_rows->GetRecordCount(), 2);
        QCOMPARE(m_modified.count, 0);
        UiHooks::TakeShownMessages();
    }

    // Several pictures chosen at once go in above the current row, in the
    // order chosen, each with the picture duration, as one step of Undo.
    void severalPicturesAreOneStep()
    {
        TwoRecords();
        // A single list answer stands for several files picked together in one dialog.
        UiHooks::QueueFileListAnswer({m_files->png, m_files->jpeg, m_files->animation});
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        // Two records and three pictures: the pictures take rows 1 to 3 and the animation moves
        // from row 1 to row 4.
        QCOMPARE(m_rows->GetRecordCount(), 5);
        const QString names[3] = {m_files->png, m_files->jpeg, m_files->animation};
        const int kinds[3] = {RecordKind::PngPicture, RecordKind::JpegPicture, RecordKind::GifAnimation};
        for (int i = 0; i < 3; ++i) {
            const Inserted row = Row(1 + i);
            QCOMPARE(row.kind, kinds[i]);
            QCOMPARE(row.duration, 9000);
            QCOMPARE(row.reference, names[i]);
        }
        QCOMPARE(m_rows->GetRowKind(4), int(RecordKind::Animate));
        QCOMPARE(m_rows->GetCurrentRow(), 4);
        QCOMPARE(m_history->UndoText(), QStringLiteral("Insert 3 Pictures"));
        // The folder and the name of the first file chosen are remembered.
        QVERIFY(m_profile->GetProfileString("Settings", "InsertPictRef", "") ==
                ToCoreText(QFileInfo(m_files->png).fileName()));

        // One call has to take out all three pictures.
        m_history->Undo();
        QCOMPARE(m_rows->GetRecordCount(), 2);
        QCOMPARE(m_rows->GetRowKind(1), int(RecordKind::Animate));
        // TwoRecords() wrote straight to the rows, so the insert was the only step the history
        // held.
        QVERIFY(!m_history->CanUndo());
    }

    // One refused file among several refuses the choice: the message, and
    // the dialog shows again.
    void refusedFileAmongSeveral()
    {
        TwoRecords();
        // The JPEG is a valid picture, yet it must not go in by itself: after the second choice
        // there are three records, and row 1 is the GIF.
        UiHooks::QueueFileListAnswer({m_files->jpeg, m_files->text});
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueFileListAnswer({m_files->gif});
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({CPictureFileDialog::RefusalText(m_files->text)}));
        QCOMPARE(m_rows->GetRecordCount(), 3);
        QCOMPARE(Row(1).reference, m_files->gif);
        // A single picture is named by its type, where several are named by their number.
        QCOMPARE(m_history->UndoText(), QStringLiteral("Insert GIF Picture"));
    }

    // The custom colour chosen last is where the next choice starts; the
    // picker's custom boxes go to the profile with it.
    void customColourIsRemembered()
    {
        // The first number is the current colour, here 5; the sixteen after it are the picker's
        // custom boxes.
        m_profile->WriteProfileString("Settings", "Color", "5,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
        UiHooks::QueueColorAnswer(QColor(255, 128, 0));
        QVERIFY(TriggerAction(m_table->Action(Command::InsertCustomColor)));
        QCOMPARE(m_commands->LastCustomColor(), 0x0080FF);
        QCOMPARE(m_profile->GetProfileInt("Editor", "Color", 0), 0x0080FF);
        // Only the first number changes, from 5 to 33023, which is 0x0080FF in decimal; the boxes
        // go back as they came.
        QCOMPARE(m_profile->GetProfileString("Settings", "Color", ""),
                 std::to_string(0x0080FF) + ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
        // A second object built on the same profile has to find the colour there, since it shares
        // nothing with m_commands' own fields.
        CInsertCommands later(*m_rows, *m_history, *m_profile, nullptr);
        QCOMPARE(later.LastCustomColor(), 0x0080FF);
    }

    // The Durations setting changed after the commands were made: the next
    // push takes the new value of its wipe.
    void durationsFollowTheSettings()
    {
        // init() had stored 3300 here and m_commands already exists, so 4700 can only reach the
        // record if the setting is read at each insert.
        m_profile->WriteProfileInt("Duration", "WipeLeft", 4700);
        QVERIFY(TriggerAction(m_table->Action(Command::InsertPushLeft)));
        QCOMPARE(m_rows->GetRowDuration(0), 4700);
    }

    void editRecordAction()
    {
        TwoRecords();
        // The current row is the animation, so its dialog opens and is confirmed without a change.
        UiHooks::QueueDialogFiller([](QDialog& d) { ClickOk(d); });
        QVERIFY(TriggerAction(m_table->Action(Command::EditRecord)));
        // The filler is gone from the queue only if the dialog really opened.
        QVERIFY(!UiHooks::HasQueuedAnswers());
        QCOMPARE(m_modified.count, 1);
    }

    // Insert Picture offers each picture type once and opens on all of them
    // while nothing is stored; the type chosen is remembered by its place in
    // the list and selected again next time.
    void insertPictureFileTypes()
    {
        const QStringList types = {"GIF Images (*.gif)", "JPEG Images (*.jpg *.jpe *.jpeg)", "PNG Images (*.png)",
                                   "All Picture Files (*.gif *.jpg *.jpe *.jpeg *.png)"};
        // One opening of the dialog: the filter it should start on, and the place, counted from 1,
        // of the filter then chosen.
        struct Use {
            QString opensOn;
            int choose;
        };
        // With nothing stored the first run opens on all pictures and chooses 3, PNG. The second
        // therefore opens on PNG and chooses 4, and the third opens on all pictures again.
        for (const Use& use : {Use{types[3], 3}, Use{types[2], 4}, Use{types[3], 4}}) {
            QString opened;
            QStringList offered;
            // The filler sets up the real file dialog instead of queueing a path, because the
            // filters can be read only while it is open.
            UiHooks::QueueDialogFiller([&](QDialog& d) {
                auto& files = static_cast<QFileDialog&>(d);
                offered = files.nameFilters();
                opened = files.selectedNameFilter();
                files.selectNameFilter(types.value(use.choose - 1));
                files.selectFile(m_files->png);
                d.accept();
            });
            QVERIFY(TriggerAction(m_table->Action(Command::InsertPicture)));
            QCOMPARE(offered, types);
            QCOMPARE(opened, use.opensOn);
            // The setting is a comma-separated text whose first part is the number of the filter.
            const std::string stored = m_profile->GetProfileString("Settings", "InsertPict", "");
            QCOMPARE(QString::fromStdString(stored).section(',', 0, 0), QString::number(use.choose));
        }
        QCOMPARE(m_rows->GetRowKind(0), int(RecordKind::PngPicture));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it is included after
// it.
QTEST_MAIN(TestInsertCommands)
#include "tst_InsertCommands.moc"
