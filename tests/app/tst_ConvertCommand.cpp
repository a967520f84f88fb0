#include "FrameSupport.h"
#include "app/MainFrame.h"
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "gui/ActionTrigger.h"
#include "gui/HookCleanup.h"
#include "pictures/ui/ConvertDialog.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace Command;

namespace {

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A 3 x 2 bitmap: red, green, blue over white, black, grey.
Bytes SmallBitmap()
{
    return BuildBmp24(3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128});
}

// A bitmap whose pixels are a JPEG, which the reader does not decode.
Bytes JpegInsideBitmap()
{
    BmpLayout layout;
    layout.compression = 4;
    layout.rows = {0, 0, 0, 0};
    return BuildBmp(layout);
}

QLineEdit* Field(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* OkButton(QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Types the source and waits for the dialog to have read it.
void TypeSource(QDialog& dialog, const QString& source)
{
    Field(dialog, "source")->setText(source);
    QTRY_VERIFY(!static_cast<ConvertDialog&>(dialog).IsBusy());
}

} // namespace

// Convert from the Tools menu, with its dialog answered as a user would.
class TestConvertCommand : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // OK only for a source the bitmap reader reads; the proposed target
    // sits next to the source, or in the folder the target dialog last used.
    void okOnlyForAReadableSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("targetFolder"); // stored for the target dialog; "" for none
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("target");  // relative to the test's folder
        QTest::addColumn<QString>("problem"); // shown under the source; "@" stands for its path
        // An empty source only disables OK: the fields keep what they showed.
        // clang-format off
        QTest::newRow("empty")         << QString()      << QString() << false << "scan.jpg"     << "";
        QTest::newRow("missing")       << "missing.bmp"  << QString() << false << ""             << "Can't open file for reading :\n@";
        QTest::newRow("a jpeg")        << "photo.jpg"    << QString() << false << ""             << "Not a valid BMP File";
        QTest::newRow("compressed")    << "inside.bmp"   << QString() << false << ""             << "This is a compressed file.";
        QTest::newRow("a bitmap")      << "scan.bmp"     << QString() << true  << "scan.jpg"     << "";
        QTest::newRow("no extension")  << "scan"         << QString() << true  << "scan.jpg"     << "";
        QTest::newRow("stored folder") << "scan.bmp"     << "out"     << true  << "out/scan.jpg" << "";
        // clang-format on
    }
    void okOnlyForAReadableSource()
    {
        QFETCH(QString, name);
        QFETCH(QString, targetFolder);
        QFETCH(bool, readable);
        QFETCH(QString, target);
        QFETCH(QString, problem);
        TempDir dir;
        WriteBytes(dir.File("scan.bmp"), SmallBitmap());
        WriteBytes(dir.File("scan"), SmallBitmap());
        WriteBytes(dir.File("inside.bmp"), JpegInsideBitmap());
        WriteJpeg(dir.File("photo.jpg"), 4, 4);
        MemoryProfile profile;
        if (!targetFolder.isEmpty())
            profile.WriteProfileString("Settings", "TrgImg", "1," + dir.File(targetFolder.toStdString()).string());
        CMainFrame frame(profile);
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QVERIFY(!OkButton(dialog)->isEnabled());
            // After a readable source, an unreadable one empties what it showed.
            TypeSource(dialog, Q(dir.File("scan.bmp")));
            QVERIFY(OkButton(dialog)->isEnabled());
            const QString source = name.isEmpty() ? QString() : Q(dir.File(name.toStdString()));
            TypeSource(dialog, source);
            // An empty source only disables OK; the fields keep what they showed.
            QCOMPARE(Field(dialog, "width")->text(), readable || name.isEmpty() ? QString("3") : QString());
            QCOMPARE(OkButton(dialog)->isEnabled(), readable);
            QCOMPARE(Field(dialog, "target")->text(), target.isEmpty() ? QString() : Q(dir.File(target.toStdString())));
            // Why OK stays disabled stands under the source.
            const auto* why = dialog.findChild<QLabel*>("sourceProblem");
            QVERIFY(why);
            QCOMPARE(why->isVisibleTo(&dialog), !problem.isEmpty());
            if (!problem.isEmpty())
                QCOMPARE(why->text(), QString(problem).replace("@", source));
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, Convert)));
    }

    // A conversion from the dialog: a JPEG that djpeg reads, in grey at the
    // chosen quality, and the next dialog starts with the same choice.
    void convertsAndKeepsTheChoice()
    {
        TempDir dir;
        WriteBytes(dir.File("scan.bmp"), SmallBitmap());
        MemoryProfile profile;
        CMainFrame frame(profile);
        // A name without a folder is the working folder's file.
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Q(dir.Path())));
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QSpinBox*>()->value(), 7);
            QVERIFY(dialog.findChild<QCheckBox*>()->isChecked());
            TypeSource(dialog, "scan.bmp");
            QCOMPARE(Field(dialog, "target")->text(), QString("scan.jpg"));
            dialog.findChild<QSpinBox*>()->setValue(12);
            dialog.findChild<QCheckBox*>()->setChecked(false);
            // With SW_SCREENSHOT_DIR set, the dialog is photographed before OK.
            const QString folder = qEnvironmentVariable("SW_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                QVERIFY(dialog.grab().save(QDir(folder).filePath("dialog-convert.png")));
            dialog.accept();
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        QVERIFY(TriggerAction(ActionOf(frame, Convert)));
        QDir::setCurrent(working);
        const auto decoded = DecodeWithDjpeg(dir.File("scan.jpg"));
        QVERIFY(decoded);
        QCOMPARE(decoded->width, 3);
        QCOMPARE(decoded->height, 2);
        QCOMPARE(decoded->components, 1);
        QCOMPARE(profile.GetProfileInt("Conv", "Qual", -1), 12);
        QCOMPARE(profile.GetProfileInt("Conv", "ColBW", -1), 0);

        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            QCOMPARE(dialog.findChild<QSpinBox*>()->value(), 12);
            QVERIFY(!dialog.findChild<QCheckBox*>()->isChecked());
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, Convert)));
    }

    // A target that cannot be created: the message, and the dialog stays open.
    void unwritableTargetKeepsTheDialogOpen()
    {
        TempDir dir;
        WriteBytes(dir.File("scan.bmp"), SmallBitmap());
        MemoryProfile profile;
        CMainFrame frame(profile);
        const QString target = Q(dir.File("no-such-folder/scan.jpg"));
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            TypeSource(dialog, Q(dir.File("scan.bmp")));
            Field(dialog, "target")->setText(target);
            dialog.accept();
            QTRY_VERIFY(!static_cast<ConvertDialog&>(dialog).IsBusy());
            QVERIFY(dialog.isVisible());
            const QStringList shown = UiHooks::TakeShownMessages();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith("Can't open " + target + "\n"), qPrintable(shown.front()));
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, Convert)));
    }

    // A source that can no longer be read when OK is pressed: the reader's
    // words in a plain box without an icon, and the dialog stays open. The
    // box is a real one, closed as a user would.
    void readErrorOnOkShowsAPlainBox()
    {
        TempDir dir;
        WriteBytes(dir.File("scan.bmp"), SmallBitmap());
        MemoryProfile profile;
        CMainFrame frame(profile);
        QMessageBox::Icon icon = QMessageBox::Critical;
        QString text;
        UiHooks::QueueDialogFiller([&](QDialog& dialog) {
            TypeSource(dialog, Q(dir.File("scan.bmp")));
            QVERIFY(OkButton(dialog)->isEnabled());
            WriteBytes(dir.File("scan.bmp"), JpegInsideBitmap());
            // No answer is queued for this one box: the test closes it. Being
            // the last test, it leaves no other box unanswered.
            qunsetenv("SW_UNANSWERED_DIALOGS");
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    icon = box->icon();
                    text = box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            });
            closer.start(20);
            dialog.accept();
            QTRY_VERIFY(!text.isEmpty());
            QTRY_VERIFY(!static_cast<ConvertDialog&>(dialog).IsBusy());
            QVERIFY(dialog.isVisible());
            dialog.reject();
        });
        QVERIFY(TriggerAction(ActionOf(frame, Convert)));
        QCOMPARE(text, QString("This is a compressed file."));
        QCOMPARE(icon, QMessageBox::NoIcon);
        UiHooks::TakeShownMessages();
        QVERIFY(!QFile::exists(Q(dir.File("scan.jpg"))));
    }
};

QTEST_MAIN(TestConvertCommand)
#include "tst_ConvertCommand.moc"
