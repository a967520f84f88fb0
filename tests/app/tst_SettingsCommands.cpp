/*
 * Drives the settings commands and the two publish commands through a main frame, with scripted
 * answers in place of a user. The tests queue dialog, message and file answers first and then
 * trigger the action, since the dialogs open and close inside that trigger. The outcome is then
 * read from the profile, the document and the edit history. The answer queues are shared by all
 * tests, so cleanup fails a test that leaves an answer behind.
 */
#include "FrameSupport.h"
#include "app/EditorSession.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/SilentPrompt.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/SlidewrightDoc.h"
#include "script/ui/PlayerAttributesDialog.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace Command;
namespace K = RecordKind;

namespace {

const std::string kSunrise = SW_SOURCE_DIR "/examples/pictures/sunrise.jpg"; // 320 x 240

SpinEdit* Spin(QDialog& dialog, const char* name)
{
    return dialog.findChild<SpinEdit*>(name);
}

// Answers the next settings dialog: checks its caption, lets change set its
// fields, then OK or Cancel.
void Answer(const QString& caption, std::function<void(QDialog&)> change, bool ok = true)
{
    // Captures by value, because the filler runs only after Answer has returned, when the command
    // opens its dialog. Whatever change itself captures by reference must live until then.
    UiHooks::QueueDialogFiller([=](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), caption);
        change(dialog);
        if (ok)
            dialog.accept();
        else
            dialog.reject();
    });
}

// Inserts at the end mark and returns the new record's duration.
int NewRecordDuration(CMainFrame& frame, int command)
{
    // The row one past the last record is the end mark's. With 2 records the current row becomes
    // 2, the insert raises the count to 3, and the new record is read back at index 2.
    RecordRows& rows = frame.Session().Document().GetRows();
    rows.SetCurrentRow(rows.GetRecordCount());
    // QVERIFY returns without a value when it fails, which would not compile in a function
    // returning int, so it sits in a lambda called on the spot.
    [&] { QVERIFY(TriggerAction(ActionOf(frame, command))); }();
    return rows.GetRowDuration(rows.GetRecordCount() - 1);
}

// Links that leave the document's file room bytes short of what the reader
// opens.
std::vector<CRealPixRecord> RecordsLeavingRoom(std::size_t room)
{
    std::vector<CRealPixRecord> records;
    // Measures by building the whole file from the records so far, so the size includes what the
    // format adds around the texts. Each call costs a full build.
    const auto size = [&records] {
        SilentPrompt prompt(false);
        CSlidewrightDoc document(prompt);
        document.SetRecords(records);
        return document.BuildFile().size();
    };
    const std::size_t target = kMaxDocumentSize - room;
    const CRealPixRecord full = MakeRecord(K::WipeUp, 3000, std::string(kMaxRecordText, 'w'));
    // A full record takes its text and less than 1 KB more in the file.
    records.assign((target - size()) / (kMaxRecordText + 1024), full);
    // The estimate above divides by more than a record can take, so it falls short and leaves a
    // remainder to fill here. Full records are added while more than one record's text is missing,
    // since the last record can hold at most kMaxRecordText.
    while (size() + kMaxRecordText < target)
        records.push_back(full);
    // The number of missing bytes becomes the length of the text. What the record takes besides
    // its text comes on top, so slightly less than room stays free.
    records.push_back(MakeRecord(K::WipeUp, 3000, std::string(target - size(), 'w')));
    return records;
}

} // namespace

class TestSettingsCommands : public QObject {
    Q_OBJECT

    TempDir m_dir;

private slots:
    // Qt Test calls this after each test function and after each row of a data-driven one, so an
    // expected dialog that never opened fails the row that queued its answer.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // Script and Durations write the profile on OK, which the next dialog
    // shows and the next insert uses; Cancel changes nothing. Encoder stays
    // greyed.
    void scriptAndDurations()
    {
        MemoryProfile profile;
        CMainFrame frame(profile);
        Answer("Define Script Output", [](QDialog& dialog) {
            Spin(dialog, "Indent")->SetValue(5);
            dialog.findChild<QCheckBox*>("GenRAM")->setChecked(false);
        });
        QVERIFY(TriggerAction(ActionOf(frame, SettingsScript)));
        // The default of -1 tells a key that was never written from a stored 0, which is what the
        // cleared GenRAM box must leave.
        QCOMPARE(profile.GetProfileInt("Script", "Indent", -1), 5);
        QCOMPARE(profile.GetProfileInt("Script", "GenRAM", -1), 0);
        QString shown;
        Answer(
            "Define Script Output", [&](QDialog& dialog) { shown = Spin(dialog, "Indent")->text(); }, false);
        QVERIFY(TriggerAction(ActionOf(frame, SettingsScript)));
        QCOMPARE(shown, QString("5"));

        Answer("Define Default Durations", [](QDialog& dialog) { Spin(dialog, "FadeIn")->SetValue(1300); });
        QVERIFY(TriggerAction(ActionOf(frame, SettingsDurations)));
        QCOMPARE(NewRecordDuration(frame, InsertFadeIn), 1300);
        Answer(
            "Define Default Durations", [](QDialog& dialog) { Spin(dialog, "FadeIn")->SetValue(900); }, false);
        QVERIFY(TriggerAction(ActionOf(frame, SettingsDurations)));
        QCOMPARE(NewRecordDuration(frame, InsertFadeIn), 1300);

        QCOMPARE(ActionOf(frame, SettingsEncoder)->text(), QString("&Encoder..."));
        QVERIFY(!ActionOf(frame, SettingsEncoder)->isEnabled());
    }

    // A document without a player size shows that of its first picture in
    // the dialog; OK makes the dialog's values one step, while Cancel or Esc
    // leaves the document as it was (not modified, nothing to undo). Without
    // a picture the profile's size shows.
    void player_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<int>("shownHeight");
        QTest::addColumn<int>("width"); // the document's, afterwards
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<bool>("escape"); // Cancel by the Esc key
        // Zeros in the last three numbers mean a document still without player settings; player()
        // takes a width of 0 as "unchanged".
        QTest::newRow("picture, cancel") << true << false << 320 << 240 << 0 << 0 << 0 << false;
        QTest::newRow("picture, esc") << true << false << 320 << 240 << 0 << 0 << 0 << true;
        // Only the width is entered, 500 in place of 320. The height stays at the shown 240, and
        // the bitrate of 40000 arrives without the test entering it.
        QTest::newRow("picture, ok") << true << true << 320 << 240 << 500 << 240 << 40000 << false;
        QTest::newRow("no picture, cancel") << false << false << 320 << 213 << 0 << 0 << 0 << false;
        QTest::newRow("no picture, ok") << false << true << 320 << 213 << 500 << 213 << 40000 << false;
    }

    void player()
    {
        QFETCH(bool, picture);
        QFETCH(bool, ok);
        QFETCH(int, shownWidth);
        QFETCH(int, shownHeight);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bitrate);
        QFETCH(bool, escape);
        MemoryProfile profile;
        CMainFrame frame(profile);
        CSlidewrightDoc& document = frame.Session().Document();
        if (picture)
            document.SetRecords({MakeRecord(K::FirstPaletteColor, 1000), MakeRecord(K::JpegPicture, 1000, kSunrise)});
        else
            document.SetRecords({MakeRecord(K::FirstPaletteColor, 1000)});
        document.SetModifiedFlag(false);
        QString shown;
        Answer(
            "Define Player Attributes",
            [&](QDialog& dialog) {
                // Read before the change below, or shown would start with 500.
                shown = Spin(dialog, "Width")->text() + "x" + Spin(dialog, "Height")->text();
                // Entered in the cancel rows too, so a value that got past Cancel or Esc would
                // show up as a width of 500.
                Spin(dialog, "Width")->SetValue(500);
                // The key closes the dialog inside the filler, so its result is checked here.
                // Passing ok && !escape makes Answer reject afterwards, which keeps that result.
                if (escape) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    QVERIFY(!dialog.isVisible());
                    QCOMPARE(dialog.result(), int(QDialog::Rejected));
                }
            },
            ok && !escape);
        QVERIFY(TriggerAction(ActionOf(frame, SettingsPlayer)));
        QCOMPARE(shown, QString("%1x%2").arg(shownWidth).arg(shownHeight));
        QCOMPARE(document.GetPlayer().width, width);
        QCOMPARE(document.GetPlayer().height, height);
        QCOMPARE(document.GetPlayer().bitrate, bitrate);
        const bool changed = width != 0;
        QCOMPARE(document.IsModified(), changed);
        QCOMPARE(profile.Contains("Player", "Width"), ok);
        QCOMPARE(frame.Session().History().CanUndo(), changed);
        if (!changed)
            return;
        const PlayerSettings after = document.GetPlayer();
        QVERIFY(TriggerAction(ActionOf(frame, EditUndo)));
        QCOMPARE(document.GetPlayer(), PlayerSettings{});
        QVERIFY(!document.IsModified());
        QVERIFY(TriggerAction(ActionOf(frame, EditRedo)));
        QCOMPARE(document.GetPlayer(), after);
    }

    // With "Editor"/"PlayDim" set and no bitrate, publishing asks for the
    // player attributes first; their Cancel ends the command before the file
    // or folder dialog, or the remote dialog.
    void playDim_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("playDim");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<bool>("playerDialog");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("fileDialog");
        // The commands are cast to int because Qt Test requires each value to have exactly its
        // column's type. Two commands with four rows each give eight cases, with names like
        // "locally, off".
        for (const auto& [name, command] :
             {std::pair{"locally", int(PublishLocally)}, std::pair{"remotely", int(PublishRemotely)}}) {
            QTest::addRow("%s, off", name) << command << 0 << 0 << false << false << true;
            QTest::addRow("%s, on, bitrate set", name) << command << 1 << 20000 << false << false << true;
            QTest::addRow("%s, on, cancel", name) << command << 1 << 0 << true << false << false;
            QTest::addRow("%s, on, ok", name) << command << 1 << 0 << true << true << true;
        }
    }

    // Settings that would make a document the reader refuses do not go in:
    // OK says why and changes nothing.
    void playerBeyondTheDocumentsLimitIsRefused()
    {
        // The file leaves at most 10000 bytes free and the URL entered below has 30000 characters,
        // so OK must run into the limit.
        const std::string path = m_dir.File("full.rps").string();
        WriteDocument(path, RecordsLeavingRoom(10000));
        MemoryProfile profile;
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
        const PlayerSettings before = frame.Session().Document().GetPlayer();
        Answer("Define Player Attributes",
               [](QDialog& dialog) { dialog.findChild<QLineEdit*>("URL")->setText(QString(30000, QLatin1Char('u'))); });
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QVERIFY(TriggerAction(ActionOf(frame, SettingsPlayer)));
        const QStringList messages = UiHooks::TakeShownMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().startsWith("The player attributes were not changed: the document would take "),
                 qPrintable(messages.front()));
        QVERIFY(frame.Session().Document().GetPlayer() == before);
        QCOMPARE(frame.Session().History().Count(), 0);
    }

    void playDim()
    {
        QFETCH(int, command);
        QFETCH(int, playDim);
        QFETCH(int, bitrate);
        QFETCH(bool, playerDialog);
        QFETCH(bool, ok);
        QFETCH(bool, fileDialog);
        const std::string path = m_dir.File("dim.rps").string();
        WriteDocument(path, {MakeRecord(K::FirstPaletteColor, 1000)});
        MemoryProfile profile;
        profile.WriteProfileInt("Editor", "PlayDim", playDim);
        CMainFrame frame(profile);
        QVERIFY(frame.Session().OpenDocument(QString::fromStdString(path)));
        PlayerSettings player;
        player.bitrate = bitrate;
        frame.Session().Document().SetPlayer(player);
        bool asked = false;
        // An answer is queued only where the dialog is expected. In the other remote rows an
        // unexpected player dialog would take the "Publish Remotely" answer and fail on its
        // caption.
        if (playerDialog)
            Answer(
                "Define Player Attributes", [&](QDialog&) { asked = true; }, ok);
        if (command != PublishRemotely)
            UiHooks::QueueFileAnswer(QString()); // the file or folder dialog's Cancel
        else
            Answer(
                "Publish Remotely", [](QDialog&) {}, false);
        QVERIFY(TriggerAction(ActionOf(frame, command)));
        QCOMPARE(asked, playerDialog);
        // An empty queue means the file, folder or remote dialog took its answer. In the "on,
        // cancel" rows the player dialog uses its own answer, the other one stays queued, and the
        // result is false, as the table says.
        QCOMPARE(!UiHooks::HasQueuedAnswers(), fileDialog);
        // Those rows leave an answer on purpose, which cleanup would otherwise report.
        UiHooks::ClearQueuedAnswers();
    }
};

QTEST_MAIN(TestSettingsCommands)
#include "tst_SettingsCommands.moc"
