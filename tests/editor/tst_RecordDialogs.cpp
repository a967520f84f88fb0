/*
 * Opens each record dialog on a row and checks what it shows, what it accepts and what it writes
 * back. A test puts one record in with Record(), queues a filler that works the dialog while it is
 * open, and calls Edit(), which returns when the dialog has closed; the row and the modified count
 * are compared after that. The Close argument of a queued filler says whether OK or Cancel follows
 * it or the filler closes the dialog itself. Some tests build a dialog directly, without a row, to
 * look at its spin box or preview. The picture dialog reads its file in the background, so tests
 * wait for IsLoading() to end before they look at the result.
 */
#include "DialogTestSupport.h"

#include "base/MemoryProfile.h"
#include "base/ui/CoreText.h"
#include "base/ui/SpinEdit.h"
#include "base/ui/UiHooks.h"
#include "editor/AnimateDialog.h"
#include "editor/ColorRecordDialog.h"
#include "editor/EditHistory.h"
#include "editor/FadeDialog.h"
#include "editor/InsertCommands.h"
#include "editor/PictureRecordDialog.h"
#include "editor/RecordDialog.h"
#include "editor/WipeDialog.h"
#include "gui/HookCleanup.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Finds a radio button by its full text, the & of its shortcut included; null if no button has
// that text.
QRadioButton* Radio(QDialog& dialog, const QString& text)
{
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        if (radio->text() == text)
            return radio;
    }
    return nullptr;
}

// Found by object name, which the record dialogs share, so one helper serves them all.
SpinEdit* DurationBox(QDialog& dialog)
{
    return dialog.findChild<SpinEdit*>("duration");
}

// Types as a user would: the old text is selected first so that the keys replace it, and the box
// can reject characters, which setting a value directly would bypass.
void TypeDuration(QDialog& dialog, const QString& text)
{
    SpinEdit* box = DurationBox(dialog);
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
}

QString Local(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

} // namespace

// Edit Record opens the current row's dialog; OK writes the dialog's values
// back into the row, Cancel changes nothing.
class TestRecordDialogs : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init() for each test and each data row. The commands are made from the other
    // three and are therefore made last and destroyed first.
    std::unique_ptr<RecordRows> m_rows;
    std::unique_ptr<MemoryProfile> m_profile;
    std::unique_ptr<EditHistory> m_history;
    std::unique_ptr<CInsertCommands> m_commands;
    ModifiedCounter m_modified;

    // One record, made current, with the modified count starting at 0.
    void Record(int kind, int duration, const std::string& reference = "", ColorValue value = kNoColor,
                const std::string& link = "")
    {
        // Row -1 adds at the end, which in empty rows is row 0, in front of the end mark.
        m_rows->InsertRecordRow(kind, duration, reference, value, link, DefaultStamp(), -1);
        m_rows->SetCurrentRow(0);
        m_modified.count = 0;
    }

    // Runs the dialog to its end. Fillers may therefore capture a test's local variables by
    // reference: they are called before this returns.
    void Edit()
    {
        m_commands->EditRecord();
        // Without this check a dialog that never opened would look like one that changed nothing.
        QVERIFY2(!UiHooks::HasQueuedAnswers(), "the dialog was not opened or not answered");
    }

private slots:
    void init()
    {
        m_rows = std::make_unique<RecordRows>();
        m_profile = std::make_unique<MemoryProfile>();
        m_history = std::make_unique<EditHistory>(*m_profile);
        m_commands = std::make_unique<CInsertCommands>(*m_rows, *m_history, *m_profile, nullptr);
        m_modified.Watch(*m_history);
        m_modified.count = 0;
    }

    void cleanup()
    {
        QVERIFY2(AllAnswersUsed(), "an answer was left unused");
        // Reverse order of init(); the profile is left in place while the history built on it is
        // destroyed.
        m_commands.reset();
        m_history.reset();
        m_rows.reset();
    }

    void animateOkWritesTheDurationInTenths()
    {
        Record(RecordKind::Animate, 10000);
        // Without a Close argument the dialog is confirmed with OK after the filler has run.
        QueueFill<AnimateDialog>([](AnimateDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Edit Animate Effect"));
            QCOMPARE(d.ShownKind(), RecordKind::Animate);
            QCOMPARE(DurationBox(d)->text(), QString("10000"));
            TypeDuration(d, "12345");
        });
        Edit();
        // Durations are stored as text in tenths: 12345 becomes "12.3", which reads back as 12300.
        QCOMPARE(m_rows->GetRow(0).duration, std::string("12.3"));
        QCOMPARE(m_rows->GetRowDuration(0), 12300);
        QVERIFY(m_modified.count > 0);
    }

    // OK with nothing changed still marks the document modified; Cancel
    // after changes leaves the row and the mark alone.
    void okMarksModifiedAndCancelChangesNothing()
    {
        Record(RecordKind::FadeOut, 5000, "", kNoColor, "http://example.org/");
        QueueFill<FadeDialog>([](FadeDialog&) {});
        Edit();
        // Exactly one modification for an OK, even with nothing edited.
        QCOMPARE(m_modified.count, 1);
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::FadeOut);

        m_modified.count = 0;
        // Kind, duration and link are all changed, so that a single one written back in spite of
        // Cancel would show below.
        QueueFill<FadeDialog>(
            [](FadeDialog& d) {
                Radio(d, "&Cross Fade")->click();
                TypeDuration(d, "700");
                d.findChild<QLineEdit*>("link")->setText("elsewhere");
            },
            Close::Cancel);
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::FadeOut);
        QCOMPARE(m_rows->GetRowDuration(0), 5000);
        QCOMPARE(m_rows->GetRowLink(0), std::string("http://example.org/"));
        QCOMPARE(m_modified.count, 0);
    }

    // The range limits only the arrows: a typed value outside it is kept,
    // the arrows step by 100 from what the box holds and stop at the range.
    void durationBox()
    {
        Record(RecordKind::Animate, 40000);
        // Built directly and never shown: the box can be tried without a modal loop.
        AnimateDialog dialog(40000, nullptr);
        SpinEdit* box = DurationBox(dialog);
        QCOMPARE(box->text(), QString("40000"));
        QCOMPARE(box->alignment() & Qt::AlignRight, Qt::AlignRight);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QString("40100"));
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->text(), QString("39900"));
        // 119950 + 100 would be 120050, so the arrow stops at the upper end, 120000, and a second
        // Up stays there.
        TypeDuration(dialog, "119950");
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QString("120000"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QString("120000"));
        // Already below the arrows' range, so Down leaves 50 alone instead of lifting it to the
        // lower end, while Up adds the usual 100.
        TypeDuration(dialog, "50");
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->text(), QString("50"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QString("150"));
        // The minus sign and the letter are dropped as they are typed.
        TypeDuration(dialog, "-5x");
        QCOMPARE(box->text(), QString("5")); // digits only

        // The same holds through the whole path: 150000 is above the arrows' 120000 and still
        // reaches the row.
        QueueFill<AnimateDialog>([](AnimateDialog& d) { TypeDuration(d, "150000"); });
        Edit();
        QCOMPARE(m_rows->GetRowDuration(0), 150000);
    }

    // A duration box left empty is refused with a message; the dialog stays open.
    void emptyDurationIsRefused()
    {
        Record(RecordKind::Animate, 3000);
        QueueFill<AnimateDialog>(
            [](AnimateDialog& d) {
                DurationBox(d)->findChild<QLineEdit*>()->clear();
                // Queued before OK is clicked, since the message opens inside that click.
                UiHooks::QueueMessageAnswer(QMessageBox::Ok);
                ClickOk(d);
                QVERIFY(d.isVisible());
                QCOMPARE(UiHooks::TakeShownMessages(), QStringList({"Please enter an integer."}));
                // Rejected is the result a dialog has until it is accepted, so this shows that OK
                // did not go through.
                QCOMPARE(d.result(), int(QDialog::Rejected));
                // With Close::ByFiller the filler has to close the dialog itself, or Edit() would
                // not return.
                ClickCancel(d);
            },
            Close::ByFiller);
        Edit();
        QCOMPARE(m_rows->GetRowDuration(0), 3000);
    }

    // A duration emptied with the keyboard is refused however the dialog is
    // confirmed: the box does not quietly bring the old value back when it
    // loses the focus or takes Enter.
    void emptiedDurationIsRefused_data()
    {
        QTest::addColumn<QString>("confirm");
        QTest::newRow("Enter in the box") << "enter";
        QTest::newRow("OK clicked with the mouse") << "mouse";
        QTest::newRow("Tab to OK, then Space") << "tab";
    }

    void emptiedDurationIsRefused()
    {
        QFETCH(QString, confirm);
        Record(RecordKind::Animate, 3000);
        QueueFill<AnimateDialog>(
            [confirm](AnimateDialog& d) {
                d.activateWindow();
                // Keyboard focus works only in an active window, and this test depends on the box
                // really gaining and losing it.
                QVERIFY(QTest::qWaitForWindowActive(&d));
                SpinEdit* box = DurationBox(d);
                box->setFocus();
                box->findChild<QLineEdit*>()->selectAll();
                // Emptied by key press, as a user does it, not by clear() on the line edit as in
                // the test before.
                QTest::keyClick(box, Qt::Key_Backspace);
                UiHooks::QueueMessageAnswer(QMessageBox::Ok);
                if (confirm == "enter") {
                    QTest::keyClick(box, Qt::Key_Return);
                } else if (confirm == "mouse") {
                    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
                } else {
                    // Takes the focus from the box before OK is pressed, the moment at which a
                    // spin box may restore its last value.
                    d.OkButton()->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(d.OkButton(), Qt::Key_Space);
                }
                QCOMPARE(UiHooks::TakeShownMessages(), QStringList({"Please enter an integer."}));
                QVERIFY(d.isVisible());
                // Still empty after the message, so the old 3000 has not come back.
                QCOMPARE(box->text(), QString());
                ClickCancel(d);
            },
            Close::ByFiller);
        Edit();
        QCOMPARE(m_rows->GetRowDuration(0), 3000);
    }

    // A link no record may hold (more bytes than the 64 KB a record's text
    // takes: 30000 characters of three bytes each, within the box's 32767
    // characters) is refused at OK, the dialog staying open; a shorter one
    // then goes in.
    void linkPastTheRecordsLimitIsRefused()
    {
        Record(RecordKind::WipeLeft, 3000, "", kNoColor, "http://example.org/");
        // U+20AC takes three bytes in UTF-8: 30000 characters make 90000 bytes, past the 65536
        // allowed.
        const QString tooLong(30000, QChar(0x20AC));
        QueueFill<WipeDialog>(
            [tooLong](WipeDialog& d) {
                auto* link = d.findChild<QLineEdit*>("link");
                link->setText(tooLong);
                // Makes sure that the box has not cut the text, so it is the check at OK that
                // refuses it.
                QCOMPARE(link->text(), tooLong);
                UiHooks::QueueMessageAnswer(QMessageBox::Ok);
                ClickOk(d);
                QCOMPARE(UiHooks::TakeShownMessages(),
                         QStringList({"The record cannot keep this link: a link of 90000 bytes, more than the 64 KB "
                                      "a record's text may hold."}));
                QVERIFY(d.isVisible());
                // 20000 characters are 60000 bytes, which fits.
                link->setText(tooLong.left(20000));
                ClickOk(d);
                QVERIFY(!d.isVisible());
            },
            Close::ByFiller);
        Edit();
        QCOMPARE(m_rows->GetRowLink(0), ToCoreText(tooLong.left(20000)));
    }

    // A duration outside the arrows' range, as a damaged document may hold,
    // shows as it is in every record dialog and is written back unchanged by
    // an OK without edits.
    void storedDurationOutsideTheRangeIsKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("duration");
        QTest::newRow("animate, negative") << int(RecordKind::Animate) << -500;
        QTest::newRow("fade, negative") << int(RecordKind::FadeIn) << -1200;
        QTest::newRow("wipe, negative") << int(RecordKind::WipeLeft) << -100;
        QTest::newRow("colour, negative") << int(RecordKind::FirstPaletteColor) << -3000;
        QTest::newRow("picture, negative") << int(RecordKind::JpegPicture) << -2500;
        QTest::newRow("animate, below the arrows") << int(RecordKind::Animate) << 0;
        QTest::newRow("picture, above the arrows") << int(RecordKind::JpegPicture) << 300000;
    }

    void storedDurationOutsideTheRangeIsKept()
    {
        QFETCH(int, kind);
        QFETCH(int, duration);
        // Owns the files on disk, so it has to live until Edit() is done.
        const PictureFiles pictures;
        // A picture record needs a file that exists, because its dialog enables OK only for a
        // picture; the other kinds do without a reference.
        Record(kind, duration, IsPictureKind(kind) ? pictures.jpeg.toStdString() : "");
        // Makes sure that the model itself kept the value, so that a difference further down comes
        // from the dialog.
        const int stored = m_rows->GetRowDuration(0);
        QCOMPARE(stored, duration);
        // The base class serves as the type here because the data rows open five different
        // dialogs.
        QueueFill<RecordDialog>([stored](RecordDialog& d) {
            QCOMPARE(DurationBox(d)->text(), QString::number(stored));
            QTRY_VERIFY(d.OkButton()->isEnabled()); // the picture dialog's once its picture is read
        });
        Edit();
        QCOMPARE(m_rows->GetRowDuration(0), stored);
        QCOMPARE(m_modified.count, 1);
    }

    void fadeInBecomesCrossFade()
    {
        Record(RecordKind::FadeIn, 5000, "", kNoColor, "http://example.org/");
        QueueFill<FadeDialog>([](FadeDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Edit Fade Effect"));
            QVERIFY(Radio(d, "Fade &In")->isChecked());
            QCOMPARE(d.ShownKind(), RecordKind::FadeIn);
            auto* frameRate = d.findChild<SpinEdit*>("frameRate");
            // Shown but not editable for a fade.
            QVERIFY(!frameRate->isEnabled());
            QCOMPARE(frameRate->text(), QString("0"));
            Radio(d, "&Cross Fade")->click();
            QCOMPARE(d.ShownKind(), RecordKind::CrossFade);
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::CrossFade);
        // Changing the kind must not cost the record its link.
        QCOMPARE(m_rows->GetRowLink(0), std::string("http://example.org/"));
        QCOMPARE(m_rows->GetCurrentRow(), 0);
    }

    // Wipes are kinds 25 to 28 and pushes 29 to 32, both in the order right, left, up, down, so
    // Push adds 4: wipe left, 26, becomes push left, 30. Taking Push off turns push up, 31, into
    // wipe up, 27. A new direction keeps the Push state: push right, 29, turned down is 32.
    void wipeKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opensWith");
        QTest::addColumn<bool>("opensPushed");
        // An empty text means that no direction is clicked.
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<int>("result");
        QTest::newRow("wipe left with Push is push left") << 26 << "Wipe &Left" << false << "" << true << 30;
        QTest::newRow("push up opens pushed, without Push a wipe") << 31 << "Wipe &Up" << true << "" << true << 27;
        QTest::newRow("push right turned down") << 29 << "Wipe &Right" << true << "Wipe D&own" << false << 32;
        QTest::newRow("wipe down turned left") << 28 << "Wipe D&own" << false << "Wipe &Left" << false << 26;
    }

    void wipeKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, opensWith);
        QFETCH(bool, opensPushed);
        QFETCH(QString, click);
        QFETCH(bool, toggle);
        QFETCH(int, result);
        Record(kind, 3000, "", kNoColor, "link");
        QueueFill<WipeDialog>([&](WipeDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Edit Wipe Effect"));
            QVERIFY(Radio(d, opensWith)->isChecked());
            QCOMPARE(d.findChild<QCheckBox*>()->isChecked(), opensPushed);
            QCOMPARE(d.ShownKind(), kind);
            if (!click.isEmpty())
                Radio(d, click)->click();
            if (toggle)
                d.findChild<QCheckBox*>()->click();
            // Checked in the open dialog and again in the row after Edit(), which separates a
            // wrong choice of kind from a wrong write.
            QCOMPARE(d.ShownKind(), result);
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), result);
        QCOMPARE(m_rows->GetRowLink(0), std::string("link"));
    }

    void customTurnsBlack()
    {
        // The kind has to agree with the colour: entry 5 of the palette is red, and its kind is
        // the first palette kind, 5, plus 5.
        Record(RecordKind::FirstPaletteColor + 5, 10000, "", GetNamedColor(5).value); // red
        QueueFill<ColorRecordDialog>([](ColorRecordDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Edit Color Record"));
            auto* list = d.findChild<QComboBox*>("colorList");
            // The sixteen palette colours and "Custom".
            QCOMPARE(list->count(), 17);
            QCOMPARE(list->currentText(), QString("Red"));
            QCOMPARE(d.ReferenceText(), QString("Reference: #FF0000"));
            QCOMPARE(d.ShownKind(), 10);
            // Choosing "Custom" in the list does not keep the red shown before; it starts from
            // black.
            list->setCurrentIndex(list->findText("Custom"));
            QCOMPARE(d.ReferenceText(), QString("Reference: #000000"));
            QCOMPARE(d.ShownKind(), RecordKind::CustomColor);
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::CustomColor);
        QCOMPARE(m_rows->GetRowValue(0), 0);
        QCOMPARE(m_rows->GetRowReference(0), std::string("#000000"));
    }

    // Define looks the chosen colour up in the palette: navy's value selects
    // "Navy"; any other colour is "Custom" with its own value.
    void defineColor_data()
    {
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("kind");
        QTest::newRow("navy") << QColor(0, 0, 128) << "Navy"
                              << "#000080" << 17;
        QTest::newRow("orange") << QColor(255, 128, 0) << "Custom"
                                << "#FF8000" << 21;
        // Cancel leaves the record's own black, kind 5, in place.
        QTest::newRow("cancelled") << QColor() << "Black"
                                   << "#000000" << 5;
    }

    void defineColor()
    {
        QFETCH(QColor, chosen);
        QFETCH(QString, listed);
        QFETCH(QString, reference);
        QFETCH(int, kind);
        // The current colour here is 255, different from the record's black, so the test can tell
        // which of the two was used.
        m_profile->WriteProfileString("Settings", "Color", "255,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
        Record(RecordKind::FirstPaletteColor, 2000, "", 0);
        QueueFill<ColorRecordDialog>([&](ColorRecordDialog& d) {
            // The colour chooser opens inside the click on Define, so its answer is queued first.
            UiHooks::QueueColorAnswer(chosen);
            d.findChild<QPushButton*>("define")->click();
            QCOMPARE(d.findChild<QComboBox*>("colorList")->currentText(), listed);
            QCOMPARE(d.ReferenceText(), "Reference: " + reference);
            QCOMPARE(d.ShownKind(), kind);
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), kind);
        QCOMPARE(Local(m_rows->GetRowReference(0)), reference);
        // The custom boxes came from the profile and went back; the stored
        // current colour was skipped for the record's own.
        const std::string stored = m_profile->GetProfileString("Settings", "Color", "");
        QVERIFY(stored.find(",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16") != std::string::npos);
        // An accepted colour replaces the first number, with red in the lowest byte: navy gives
        // 128 * 65536 = 8388608. After Cancel the 255 is still there.
        if (chosen.isValid())
            QCOMPARE(QString::fromStdString(stored.substr(0, stored.find(','))),
                     QString::number(chosen.red() | chosen.green() << 8 | chosen.blue() << 16));
        else
            QVERIFY(stored.rfind("255,", 0) == 0);
    }

    // "Custom" stays custom even when its colour equals a palette one.
    void customKeepsItsKind()
    {
        // The same value as the palette's navy but with the custom kind; an OK must not turn it
        // into kind 17.
        Record(RecordKind::CustomColor, 2000, "", GetNamedColor(12).value); // navy's value
        QueueFill<ColorRecordDialog>([](ColorRecordDialog& d) {
            QCOMPARE(d.findChild<QComboBox*>("colorList")->currentText(), QString("Custom"));
            QCOMPARE(d.ReferenceText(), QString("Reference: #000080"));
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::CustomColor);
        QCOMPARE(m_rows->GetRowValue(0), GetNamedColor(12).value);
    }

    // The type follows the source as it changes; OK only for a picture file.
    void pictureSourceChanges()
    {
        PictureFiles files;
        Record(RecordKind::JpegPicture, 40000, files.jpeg.toLocal8Bit().toStdString());
        QueueFill<PictureRecordDialog>([&](PictureRecordDialog& d) {
            auto* source = d.findChild<QLineEdit*>("source");
            auto* properties = d.findChild<QPlainTextEdit*>("properties");
            QCOMPARE(d.windowTitle(), QString("Edit Picture Record"));
            QCOMPARE(DurationBox(d)->text(), QString("40000"));
            QCOMPARE(source->text(), files.jpeg);
            // The file is read in the background; its type, properties and preview are settled
            // only after this.
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::JpegPicture);
            QVERIFY(properties->toPlainText().startsWith("Dimensions: 320 x 240\n"));
            QVERIFY(d.OkButton()->isEnabled());
            QVERIFY(!d.IsPlaceholderShown());
            // The preview area is 280 x 200, and the height decides: 320 * 200 / 240 is 266.
            QCOMPARE(d.DrawnRect().size(), QSize(266, 200));

            // The type is tested on the worker: OK waits for its answer.
            source->setText(files.animation);
            QVERIFY(!d.OkButton()->isEnabled());
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::GifAnimation);
            QVERIFY(d.OkButton()->isEnabled());
            QVERIFY(properties->toPlainText().contains("Frame Count: 2 frames"));
            // Smaller than the area, so it is drawn at its own size.
            QCOMPARE(d.DrawnRect().size(), QSize(120, 90));
            source->setText(files.gif);
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::GifPicture);
            source->setText(files.png);
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::PngPicture);
            QVERIFY(d.OkButton()->isEnabled());
            // Centred: (280 - 160) / 2 = 60 and (200 - 120) / 2 = 40.
            QCOMPARE(d.DrawnRect(), QRect(60, 40, 160, 120));

            // A JPEG no decoder reads: the placeholder (saying why), but OK
            // follows the type test.
            source->setText(files.broken);
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::JpegPicture);
            QVERIFY(d.OkButton()->isEnabled());
            QVERIFY(d.IsPlaceholderShown());
            QVERIFY(d.DrawnRect().isEmpty());

            // This path leads nowhere, so there is nothing to test the type of: the JPEG kind of
            // the file before it stays, but OK is disabled.
            source->setText(files.folder.filePath("missing.png")); // no file: the type stays
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::JpegPicture);
            QVERIFY(!d.OkButton()->isEnabled());
            source->setText(files.text);
            QTRY_VERIFY(!d.IsLoading());
            // The file exists but is no picture, which is shown as kind -1, unlike the missing
            // file above.
            QCOMPARE(d.ShownKind(), -1);
            QVERIFY(!d.OkButton()->isEnabled());
            QVERIFY(d.IsPlaceholderShown());
            QVERIFY(d.DrawnRect().isEmpty());
            QVERIFY(properties->toPlainText().startsWith("Dimensions: 0 x 0\n"));
            ClickOk(d);
            QVERIFY(d.isVisible()); // OK is disabled

            // Back to a valid picture, so that the OK after the filler can go through and write
            // the last state to the row.
            source->setText(files.png);
            QTRY_VERIFY(!d.IsLoading());
            QVERIFY(!d.IsPlaceholderShown());
            TypeDuration(d, "2500");
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::PngPicture);
        QCOMPARE(Local(m_rows->GetRowReference(0)), files.png);
        QCOMPARE(m_rows->GetRowDuration(0), 2500);
    }

    void pictureBrowse()
    {
        PictureFiles files;
        Record(RecordKind::JpegPicture, 5000, files.jpeg.toLocal8Bit().toStdString());
        QueueFill<PictureRecordDialog>([&](PictureRecordDialog& d) {
            UiHooks::QueueFileAnswer(QString()); // Cancel
            d.findChild<QPushButton*>("browse")->click();
            // Cancel in the file dialog leaves the source as it was.
            QCOMPARE(d.Source(), files.jpeg);
            UiHooks::QueueFileAnswer(files.animation);
            d.findChild<QPushButton*>("browse")->click();
            QCOMPARE(d.findChild<QLineEdit*>("source")->text(), files.animation);
            QTRY_VERIFY(!d.IsLoading());
            QCOMPARE(d.ShownKind(), RecordKind::GifAnimation);
        });
        Edit();
        QCOMPARE(m_rows->GetRowKind(0), RecordKind::GifAnimation);
        QCOMPARE(Local(m_rows->GetRowReference(0)), files.animation);
        // Browse stores its last file under the same setting as the Insert Picture command.
        QCOMPARE(m_profile->GetProfileString("Settings", "InsertPictRef", ""), std::string("bounce.gif"));
    }

    // Never enlarged, scaled down with the aspect kept, centred.
    void previewRule_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        // 1200 has to shrink to 200, a sixth, and 1600 / 6 is cut to 266; the 14 columns left over
        // give 7 on each side.
        QTest::newRow("height decides") << QSize(1600, 1200) << QRect(7, 0, 266, 200);
        QTest::newRow("small stays") << QSize(100, 50) << QRect(90, 75, 100, 50);
        // 280 / 300 is smaller than 200 / 210, so the width decides: 210 * 280 / 300 = 196 rows,
        // with 2 above and 2 below.
        QTest::newRow("width decides") << QSize(300, 210) << QRect(0, 2, 280, 196);
        // In whole numbers 320 / 280 and 240 / 200 are both 1; only the exact ratios, about 1.14
        // and 1.2, show that the height decides.
        QTest::newRow("equal quotients, taller") << QSize(320, 240) << QRect(7, 0, 266, 200);
        QTest::newRow("exact fit") << QSize(280, 200) << QRect(0, 0, 280, 200);
        // A tenth of the width leaves a height of 1. The 199 rows left over are halved to 99,
        // rounded down.
        QTest::newRow("wide strip") << QSize(2800, 10) << QRect(0, 99, 280, 1);
        // A picture without a width gives an empty rectangle, not a division by zero.
        QTest::newRow("no size") << QSize(0, 50) << QRect();
    }

    void previewRule()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        const QRect area(0, 0, PictureRecordDialog::kPreviewWidth, PictureRecordDialog::kPreviewHeight);
        QCOMPARE(ScalePreview(picture, area), drawn);
        // Whatever the rounding does, the picture must not reach outside the preview.
        QVERIFY(drawn.isEmpty() || area.contains(drawn));
    }

    // The dialog draws a 1600 x 1200 picture at 266 x 200 in the middle of
    // its preview, and nothing beside it.
    void previewIsDrawnScaled()
    {
        PictureFiles files;
        PictureRecordDialog dialog(files.bigPng, 5000, *m_profile, nullptr);
        // Shown without a modal loop; the QTRY macro below runs the events that the loading needs.
        dialog.show();
        QTRY_VERIFY(!dialog.IsLoading());
        QCOMPARE(dialog.DrawnRect(), QRect(7, 0, 266, 200));
        auto* preview = dialog.findChild<QWidget*>("preview");
        const QImage shot = preview->grab().toImage();
        const QPoint origin(2, 2); // the preview rectangle inside its frame
        QCOMPARE(QColor(shot.pixel(origin + QPoint(140, 100))), QColor(Qt::red));
        // Just inside the lower left corner: the picture covers columns 7 to 272 and rows 0 to
        // 199.
        QCOMPARE(QColor(shot.pixel(origin + QPoint(8, 199))), QColor(Qt::red));
        // Columns 3 and 276 lie left and right of the picture, within the preview area.
        QVERIFY(QColor(shot.pixel(origin + QPoint(3, 100))) != QColor(Qt::red));
        QVERIFY(QColor(shot.pixel(origin + QPoint(276, 100))) != QColor(Qt::red));
    }

    // A 16-bit PNG past the reader's limit previews, decoded at the drawn
    // size; a picture file that still cannot show keeps the placeholder,
    // whose tooltip says why.
    void previewSaysWhyAPictureCannotShow()
    {
        PictureFiles files;
        const QString deep = files.folder.filePath("deep.png");
        // Eight bytes a pixel: 480 * 360 * 8 is 1382400, more than the 1 MB set below, so the
        // picture can only show if it is decoded smaller.
        QImage picture(480, 360, QImage::Format_RGBA64); // 1.3 MB whole
        picture.fill(Qt::blue);
        QVERIFY(picture.save(deep));
        // The limit is shared by the whole process, so the old value is put back at the end.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        const struct {
            QString path;
            bool shown;
        } cases[] = {{deep, true}, {files.broken, false}};
        for (const auto& c : cases) {
            PictureRecordDialog dialog(c.path, 5000, *m_profile, nullptr);
            dialog.show();
            QTRY_VERIFY(!dialog.IsLoading());
            const auto* placeholder = dialog.findChild<QLabel*>("placeholder");
            QCOMPARE(!dialog.DrawnRect().isEmpty(), c.shown);
            QCOMPARE(placeholder->isVisible(), !c.shown);
            // Exactly one of the two must hold: the picture is shown, or the tooltip gives a
            // reason.
            QVERIFY2(placeholder->toolTip().startsWith("The picture cannot be shown: ") != c.shown,
                     qPrintable(placeholder->toolTip()));
        }
        QImageReader::setAllocationLimit(limit);
    }

    // Each dialog opens on its first field, Enter is OK and Esc is Cancel.
    void keys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("animate") << RecordKind::Animate << "duration";
        // For the dialogs with radio buttons the first field is the checked one, so its text
        // depends on the kind of the record. A push is listed under its wipe's direction.
        QTest::newRow("fade") << RecordKind::FadeOut << "Fade &Out";
        QTest::newRow("wipe") << RecordKind::PushDown << "Wipe D&own";
        QTest::newRow("colour") << RecordKind::CustomColor << "colorList";
        QTest::newRow("picture") << RecordKind::JpegPicture << "duration";
    }

    void keys()
    {
        QFETCH(int, kind);
        QFETCH(QString, firstField);
        PictureFiles files;
        // Reference and colour are passed for every kind, so that one call serves all the data
        // rows.
        Record(kind, 3000, files.jpeg.toLocal8Bit().toStdString(), 0x123456);
        auto check = [&](QDialog& d, Qt::Key key) {
            QWidget* focus = d.focusWidget();
            QVERIFY(focus != nullptr);
            auto* button = qobject_cast<QAbstractButton*>(focus);
            // Buttons are told apart by their text and other fields by their object name, as in
            // the firstField column.
            QCOMPARE(button != nullptr ? button->text() : focus->objectName(), firstField);
            // OK is disabled until the picture's type is known, and Enter would do nothing before
            // that.
            if (kind == RecordKind::JpegPicture)
                QTRY_VERIFY(!static_cast<PictureRecordDialog&>(d).IsLoading());
            // Sent to the field with the focus and not to the dialog, so a field that swallowed
            // Enter or Esc would fail the test.
            QTest::keyClick(focus, key);
            QVERIFY(!d.isVisible());
        };
        QueueCheckedFiller(
            [&](QDialog& d) {
                check(d, Qt::Key_Escape);
                return true;
            },
            Close::ByFiller);
        Edit();
        // Esc must leave no modification; the same record is then opened again for Enter.
        QCOMPARE(m_modified.count, 0);
        QCOMPARE(m_rows->GetRowKind(0), kind);
        QueueCheckedFiller(
            [&](QDialog& d) {
                check(d, Qt::Key_Return);
                return true;
            },
            Close::ByFiller);
        Edit();
        QCOMPARE(m_modified.count, 1);
    }

    // The Tab key visits the fields in the order they are laid out, from
    // the first, and comes back round to it after Cancel.
    void tabOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("animate") << RecordKind::Animate << QStringList({"duration"});
        QTest::newRow("fade") << RecordKind::FadeOut << QStringList({"Fade &Out", "duration", "link"});
        // Of a group of radio buttons Tab visits the checked one only, so the other directions are
        // not listed.
        QTest::newRow("wipe") << RecordKind::WipeUp << QStringList({"Wipe &Up", "&Push", "duration", "link"});
        QTest::newRow("colour") << RecordKind::FirstPaletteColor << QStringList({"colorList", "define", "duration"});
        // The properties box is a text editor, yet Tab has to leave it for the source instead of
        // being typed into it.
        QTest::newRow("picture") << RecordKind::JpegPicture
                                 << QStringList({"duration", "properties", "source", "browse"});
    }

    void tabOrder()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        PictureFiles files;
        Record(kind, 3000, files.jpeg.toLocal8Bit().toStdString(), 0);
        QueueFill<RecordDialog>(
            [&](RecordDialog& d) {
                // OK is in the tab order once the picture's type is known.
                if (auto* picture = qobject_cast<PictureRecordDialog*>(&d))
                    QTRY_VERIFY(!picture->IsLoading());
                QStringList visited;
                QWidget* focus = d.focusWidget();
                // Three steps more than there are fields: OK, Cancel, and the first field once
                // more to show that the order closes.
                for (int i = 0; i < fields.size() + 3; ++i) {
                    auto* button = qobject_cast<QAbstractButton*>(focus);
                    // The named buttons, "define" and "browse", are listed by object name; radio
                    // buttons, OK and Cancel have none and go by their text.
                    const bool unnamed = button != nullptr && button->objectName().isEmpty();
                    visited << (unnamed ? button->text() : focus->objectName());
                    QTest::keyClick(focus, Qt::Key_Tab);
                    focus = d.focusWidget();
                }
                QCOMPARE(visited, fields + QStringList({"OK", "Cancel", fields.first()}));
                if (auto* picture = qobject_cast<PictureRecordDialog*>(&d))
                    QTRY_VERIFY(!picture->IsLoading());
            },
            Close::Cancel);
        Edit();
    }

    void endMarkHasNoDialog()
    {
        m_rows->SetCurrentRow(0);
        // A filler that must not run: if it is still queued after EditRecord(), no dialog was
        // opened.
        QueueFill<AnimateDialog>([](AnimateDialog&) {});
        m_commands->EditRecord();
        QVERIFY(UiHooks::HasQueuedAnswers());
        // Otherwise cleanup() would report the unused filler as a failure.
        UiHooks::ClearQueuedAnswers();
        // With no current row at all EditRecord() has to return without a change as well.
        m_rows->SetCurrentRow(-1);
        m_commands->EditRecord();
        QCOMPARE(m_modified.count, 0);
    }
};

QTEST_MAIN(TestRecordDialogs)
#include "tst_RecordDialogs.moc"
