/*
 * Opens the four settings dialogs on an in-memory profile, works their fields as a user would, and
 * compares what is shown, what the profile holds afterwards and what a second dialog reads back. A
 * field's object name is also its profile key, so one string finds the widget and the stored
 * value. The data-driven tests build their dialog with OpenDialog and go through FieldText,
 * SetField and Stored. Message boxes and the colour picker are answered from a queue, which must
 * be filled before the call that opens them.
 */
#include "base/MemoryProfile.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "script/ui/DefaultDurationsDialog.h"
#include "script/ui/EncoderDialog.h"
#include "script/ui/PlayerAttributesDialog.h"
#include "script/ui/ScriptOutputDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The dialog that edits a profile section, opened as its command opens it
// (the Player dialog on a document whose attributes are all unset).
std::unique_ptr<QDialog> OpenDialog(const QString& section, Profile& profile)
{
    // The section name picks the dialog; any name other than the three tested here gives the
    // encoder dialog.
    if (section == "Script")
        return std::make_unique<ScriptOutputDialog>(profile);
    if (section == "Duration")
        return std::make_unique<DefaultDurationsDialog>(profile, DurationSettings{});
    if (section == "Player")
        return std::make_unique<PlayerAttributesDialog>(profile, PlayerSettings{});
    return std::make_unique<EncoderDialog>(profile);
}

// A field's value as the user reads it: a number box's or an edit's text,
// a check box as 1 or 0, a list's selected index.
QString FieldText(QDialog& dialog, const QString& name)
{
    // The search covers nested children too, so a field may sit inside a group box. If nothing is
    // found, the casts below all give null and the last return applies.
    QWidget* field = dialog.findChild<QWidget*>(name);
    if (auto* spin = qobject_cast<SpinEdit*>(field))
        return spin->text();
    if (auto* check = qobject_cast<QCheckBox*>(field))
        return check->isChecked() ? "1" : "0";
    if (auto* list = qobject_cast<QComboBox*>(field))
        return QString::number(list->currentIndex());
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    // This text differs from the expected values, so a missing or unsupported field fails the
    // comparison with its name in the output.
    return "no field " + name;
}

// Types into a number box or an edit, ticks a check box, picks a list item.
void SetField(QDialog& dialog, const QString& name, const QString& value)
{
    QWidget* field = dialog.findChild<QWidget*>(name);
    // QVERIFY2 returns from this helper only: the test is marked failed, but its caller carries on
    // with the next statement.
    QVERIFY2(field, qPrintable(name));
    if (auto* check = qobject_cast<QCheckBox*>(field)) {
        // A click toggles the box, so it is sent only when the state differs: "0" on a ticked box
        // clicks once, "1" leaves it alone.
        if (check->isChecked() != (value == "1"))
            check->click();
    } else if (auto* list = qobject_cast<QComboBox*>(field)) {
        // The value is the item's index, the same form FieldText returns, not the item's text.
        list->setCurrentIndex(value.toInt());
    } else if (auto* spin = qobject_cast<SpinEdit*>(field)) {
        // The old number is deleted before typing, so "25" entered over "3" gives 25 and not 325
        // or 253.
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // The first typed character replaces the selection. An empty value sends no key and so
        // leaves the old text in place.
        edit->selectAll();
        QTest::keyClicks(edit, value);
    }
}

QString Stored(const MemoryProfile& profile, const QString& section, const QString& key)
{
    // Tested first so that a missing key can be told from one stored as an empty string, which the
    // default "" below would hide.
    if (!profile.Contains(section.toStdString(), key.toStdString()))
        return "(absent)";
    return QString::fromStdString(profile.GetProfileString(section.toStdString(), key.toStdString(), ""));
}

// Stored password form: a four-character marker, then the password
// reversed with every byte's bits inverted.
std::string StoredPassword(const std::string& password)
{
    std::string stored = "SWpw";
    // For "s3cret" the first byte after the marker comes from the final 't': 0x74 inverted is
    // 0x8B. The ~ works on an int, so the cast cuts the result back to one byte.
    for (auto it = password.rbegin(); it != password.rend(); ++it)
        stored += static_cast<char>(~static_cast<unsigned char>(*it));
    return stored;
}

} // namespace

// Each test, and each data row, has a profile of its own, so no stored value carries over from one
// to the next.
class TestSettingsDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row as well, and fails a test that queued an answer no dialog asked
    // for.
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // Every field: a fresh profile shows its default; OK writes what was
    // typed (a number outside the arrows' range as it stands); the next
    // dialog opens on it.
    void fieldsSavedAndLoaded_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");  // on a fresh profile
        QTest::addColumn<QString>("typed");  // then OK
        QTest::addColumn<QString>("stored"); // in the profile afterwards
        // Plain C strings keep the table compact; QTestData turns each one into the QString its
        // column expects.
        const struct {
            const char* section;
            const char* key;
            const char* shown;
            const char* typed;
            const char* stored;
        } rows[] = {
            {"Script", "Indent", "3", "7", "7"},
            {"Script", "Indent", "3", "25", "25"}, // outside 0..10
            {"Script", "Verbose", "1", "0", "0"},
            {"Script", "UseName", "1", "0", "0"},
            {"Script", "TimeFormat", "1", "0", "0"},
            {"Script", "GenRAM", "1", "0", "0"},
            {"Duration", "Picture", "10000", "12300", "12300"},
            {"Duration", "Color", "10000", "100", "100"}, // below 200
            {"Duration", "FadeIn", "5000", "4000", "4000"},
            {"Duration", "FadeOut", "5000", "0", "0"},
            {"Duration", "CrossFade", "8000", "9000", "9000"},
            {"Duration", "WipeRight", "3000", "2000", "2000"},
            {"Duration", "WipeLeft", "3000", "2100", "2100"},
            {"Duration", "WipeUp", "3000", "2200", "2200"},
            {"Duration", "WipeDown", "3000", "2300", "2300"},
            {"Duration", "Animate", "10000", "75000", "75000"}, // above 60000
            {"Player", "Width", "320", "640", "640"},
            {"Player", "Height", "213", "5", "5"}, // below 10
            {"Player", "Bitrate", "40000", "300000", "300000"},
            {"Encoder", "Server", "", "enc.example", "enc.example"},
            {"Encoder", "Port", "4040", "8080", "8080"},
            {"Encoder", "Filename", "", "live.rm", "live.rm"},
            {"Encoder", "Username", "", "ann", "ann"},
        };
        // The typed value is part of the row name because Indent appears twice: "Script Indent 7"
        // and "Script Indent 25" stay distinct.
        for (const auto& row : rows)
            QTest::addRow("%s %s %s", row.section, row.key, row.typed)
                << row.section << row.key << row.shown << row.typed << row.stored;
    }

    void fieldsSavedAndLoaded()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MemoryProfile profile;
        std::unique_ptr<QDialog> dialog = OpenDialog(section, profile);
        // The profile is still empty here, so the text shown is the dialog's own default.
        QCOMPARE(FieldText(*dialog, key), shown);
        SetField(*dialog, key, typed);
        dialog->accept();
        // The result becomes Accepted only when accept() goes through, so a value the dialog
        // refused would show up here, before the profile is looked at.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(Stored(profile, section, key), stored);
        // A second dialog on the same profile proves the round trip. The temporary dialog lives
        // until the end of the full expression, long enough for its text to be read.
        QCOMPARE(FieldText(*OpenDialog(section, profile), key), typed);
    }

    // The arrows step by the field's increment and stop at its range.
    void arrowRanges_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::newRow("indent") << "Script"
                                << "Indent" << 0 << 10 << 1;
        // The ten durations share one range, so their rows differ only in the key.
        for (const char* key : {"Picture", "Color", "FadeIn", "FadeOut", "CrossFade", "WipeRight", "WipeLeft", "WipeUp",
                                "WipeDown", "Animate"})
            QTest::addRow("%s", key) << "Duration" << key << 200 << 60000 << 100;
        QTest::newRow("width") << "Player"
                               << "Width" << 10 << 1024 << 1;
        QTest::newRow("height") << "Player"
                                << "Height" << 10 << 864 << 1;
        // 32-bit positions: the bitrate reaches 256000.
        QTest::newRow("bitrate") << "Player"
                                 << "Bitrate" << 6000 << 256000 << 1000;
    }

    void arrowRanges()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, step);
        MemoryProfile profile;
        std::unique_ptr<QDialog> dialog = OpenDialog(section, profile);
        // The concrete type is needed here, since the arrow limits and stepping belong to
        // SpinEdit.
        auto* spin = dialog->findChild<SpinEdit*>(key);
        QVERIFY(spin);
        // These limits bind the arrows, not the keyboard: the save test types 25 into Indent,
        // whose arrows stop at 10, and it is stored.
        QCOMPARE(spin->ArrowMinimum(), minimum);
        QCOMPARE(spin->ArrowMaximum(), maximum);
        // One step up from the bottom must add exactly the increment: 6000 becomes 7000 for the
        // bitrate, 200 becomes 300 for a duration.
        spin->SetValue(minimum);
        spin->stepBy(1);
        QCOMPARE(spin->text(), QString::number(minimum + step));
        // At the top a further step must change nothing: 256000 stays 256000 for the bitrate.
        spin->SetValue(maximum);
        spin->stepBy(1);
        QCOMPARE(spin->text(), QString::number(maximum));
    }

    // An emptied number box keeps the dialog open with a message and
    // writes nothing; Cancel writes nothing either.
    void emptyBoxAndCancelWriteNothing_data()
    {
        // One number box stands for each of the four dialogs.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("script") << "Script"
                                << "Indent";
        QTest::newRow("durations") << "Duration"
                                   << "WipeUp";
        QTest::newRow("player") << "Player"
                                << "Bitrate";
        QTest::newRow("encoder") << "Encoder"
                                 << "Port";
    }

    void emptyBoxAndCancelWriteNothing()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        MemoryProfile profile;
        std::unique_ptr<QDialog> dialog = OpenDialog(section, profile);
        dialog->findChild<SpinEdit*>(key)->clear();
        // Queued first because the message is shown, and needs its answer, while accept() is still
        // running.
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        dialog->accept();
        // Comparing the whole list also proves that exactly one message appeared.
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList{"Please enter an integer."});
        // Rejected is also the result a new QDialog starts with, so this says that accept() did
        // not complete, not that the dialog was cancelled.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(Stored(profile, section, key), QString("(absent)"));
        // A valid number goes in before Cancel, so the missing key can only be due to the
        // cancelling and not to an empty box.
        SetField(*dialog, key, "1");
        dialog->reject();
        QCOMPARE(Stored(profile, section, key), QString("(absent)"));
    }

    // Set attributes show as they are; unset ones come from the profile.
    // Select takes the picker's colour; OK writes the defaults but not the
    // URL. Frame rate and preroll are shown disabled.
    void playerAttributes()
    {
        MemoryProfile profile;
        // Height and colour are left unset in the player below, so these two must come from the
        // profile; width and bitrate are set there and must win over the defaults.
        profile.WriteProfileInt("Player", "Height", 480);
        // The stored number keeps red in its lowest byte and blue in the third, so 0x00FF0000 is
        // shown as "#0000FF".
        profile.WriteProfileInt("Player", "Color", 0x00FF0000);
        PlayerSettings player;
        player.width = 200;
        player.bitrate = 64000; // above 32000: kept
        player.url = "http://example.com/show";
        PlayerAttributesDialog dialog(profile, player);
        QCOMPARE(dialog.windowTitle(), QString("Define Player Attributes"));
        QCOMPARE(FieldText(dialog, "Width"), QString("200"));
        QCOMPARE(FieldText(dialog, "Height"), QString("480"));
        QCOMPARE(FieldText(dialog, "Bitrate"), QString("64000"));
        QCOMPARE(FieldText(dialog, "Color"), QString("#0000FF"));
        QCOMPARE(FieldText(dialog, "URL"), QString("http://example.com/show"));
        QVERIFY(dialog.findChild<QLineEdit*>("Color")->isReadOnly());
        QVERIFY(!dialog.findChild<SpinEdit*>("MaxFps")->isEnabled());
        QVERIFY(!dialog.findChild<SpinEdit*>("Preroll")->isEnabled());

        // The picker opens inside click(), so its answer has to be waiting by then.
        UiHooks::QueueColorAnswer(QColor(0x11, 0x22, 0x33));
        dialog.findChild<QPushButton*>("Select")->click();
        QCOMPARE(FieldText(dialog, "Color"), QString("#112233"));
        SetField(dialog, "URL", "http://example.com/other");
        dialog.accept();
        // Player() is read after OK and holds every attribute, wherever it came from: 200 was
        // passed in, 480 was taken from the profile.
        QCOMPARE(dialog.Player().width, 200);
        QCOMPARE(dialog.Player().height, 480);
        // The same byte order on the way back: "#112233" has red 0x11, which ends up lowest,
        // giving 0x00332211.
        QCOMPARE(dialog.Player().background, ColorValue(0x00332211));
        QCOMPARE(dialog.Player().url, std::string("http://example.com/other"));
        // The default of -1 matches none of the expected values, so a key that was not written
        // fails the comparison. Width was absent before OK, so finding 200 proves that it was
        // written.
        QCOMPARE(profile.GetProfileInt("Player", "Color", -1), 0x00332211);
        QCOMPARE(profile.GetProfileInt("Player", "Width", -1), 200);
        QCOMPARE(profile.GetProfileInt("Player", "Bitrate", -1), 64000);
        QVERIFY(!profile.Contains("Player", "URL"));
        // A set colour: the picker's custom colours are not stored.
        QVERIFY(!profile.Contains("Settings", "Color"));
    }

    // The stored password is shown decoded, in password style, and OK never
    // writes one.
    void encoderPassword()
    {
        MemoryProfile profile;
        // Written in the stored form, so the dialog has to undo both the reversal and the
        // inversion to show the plain text.
        profile.WriteProfileString("Encoder", "Password", StoredPassword("s3cret"));
        EncoderDialog dialog(profile);
        QCOMPARE(dialog.windowTitle(), QString("Define Encoder Parameters"));
        auto* password = dialog.findChild<QLineEdit*>("Password");
        QCOMPARE(password->text(), QString("s3cret"));
        // The echo mode hides the characters on screen only; text() still returns them, which is
        // why the comparison above can read the password.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        SetField(dialog, "Password", "other");
        dialog.accept();
        // The typed password reaches the caller through Settings(), while the profile keeps the
        // bytes put there at the start.
        QCOMPARE(dialog.Settings().password.Reveal(), std::string("other"));
        QCOMPARE(Stored(profile, "Encoder", "Password"), QString::fromStdString(StoredPassword("s3cret")));
    }

    // The labels as the user reads them, with their access keys.
    void labels_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("image"); // its picture in the user guide
        // Labels are listed with their ampersands, which mark the access keys, and in the order
        // the dialog holds them. A label added, renamed or moved needs the same change here.
        QTest::newRow("script") << "Script"
                                << "Define Script Output" << QStringList{"&Indent Level:", "&Time Format:"}
                                << "dialog-script.png";
        QTest::newRow("durations") << "Duration"
                                   << "Define Default Durations"
                                   << QStringList{"&Picture:", "&Color:", "&In:", "&Out:",  "&Cross:",
                                                  "&Right:",   "&Left:",  "&Up:", "&Down:", "&Animate:"}
                                   << "dialog-durations.png";
        QTest::newRow("player") << "Player"
                                << "Define Player Attributes"
                                << QStringList{"&Width:",   "&Height:",  "Color:", "Ma&x fps:",
                                               "&Bitrate:", "Pre&roll:", "s.",     "&URL:"}
                                << "dialog-player.png";
        QTest::newRow("encoder") << "Encoder"
                                 << "Define Encoder Parameters"
                                 << QStringList{"&Server:", "&Port:", "&File Name:", "&Username:", "Pass&word:"}
                                 << "dialog-encoder.png";
    }

    void labels()
    {
        QFETCH(QString, section);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(QString, image);
        MemoryProfile profile;
        std::unique_ptr<QDialog> dialog = OpenDialog(section, profile);
        // make screenshot photographs each dialog for the user guide.
        const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
        // With the variable unset or empty the pictures are skipped, and the caption and labels
        // are compared either way.
        if (!folder.isEmpty()) {
            dialog->show();
            // The window must be on screen before it is grabbed, so that the picture shows the
            // finished layout. A file that cannot be saved fails the test.
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QVERIFY(dialog->grab().save(QDir(folder).filePath(image)));
        }
        QCOMPARE(dialog->windowTitle(), caption);
        QStringList shown;
        // findChildren returns labels at any depth in the order of the widget tree, so the
        // comparison covers their order and number as well as their texts.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            shown << label->text();
        QCOMPARE(shown, labels);
    }
};

// Supplies main() with the application object that must exist before the first widget is built.
// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_SettingsDialogs.moc"
