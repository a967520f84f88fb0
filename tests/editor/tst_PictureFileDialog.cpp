/*
 * Checks the picture file dialog's refusal of files that are not pictures, and the decoding behind
 * the previews. The dialog tests queue file and message answers with UiHooks, run DoModal() and
 * compare the messages shown and the settings kept in a MemoryProfile. The preview tests call
 * LoadPreviewPicture() directly on files in a temporary folder, which initTestCase() provides with
 * a text file and Copy() with sample pictures under names of the test's choice.
 */
#include "base/MemoryProfile.h"
#include "base/ui/UiHooks.h"
#include "gui/HookCleanup.h"
#include "pictures/ui/PictureFileDialog.h"
#include "preview/ui/PicturePreview.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// SW_SOURCE_DIR has to be defined by the build as a string literal; the compiler joins it to the
// literal after it.
const QString kPictures = QStringLiteral(SW_SOURCE_DIR "/examples/pictures/");
const QString kFilter = "Pictures (*.jpg *.jpeg *.jpe *.gif *.png);;All files (*)";

} // namespace

// The picture dialog refuses other files and asks again; previews decode
// with Qt's readers.
class TestPictureFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;

    // Returns the path of the copy, or an empty string if copying fails. The old copy is removed
    // first because QFile::copy() does not overwrite.
    QString Copy(const QString& from, const QString& name)
    {
        const QString to = m_temp.filePath(name);
        QFile::remove(to);
        return QFile::copy(from, to) ? to : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        QFile text(m_temp.filePath("c.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The file is written out when the QFile goes out of scope; three of the tests then use it
        // as their non-picture.
        text.write("not a picture\n");
    }

    void cleanup() { QVERIFY2(AllAnswersUsed(), "an answer was left unused"); }

    // A text file, and JPEG bytes under a GIF name, are refused with the
    // message; the dialog comes back and the next choice is taken. Nothing
    // of a refused choice is remembered.
    void refusesOtherFiles()
    {
        MemoryProfile profile;
        CPictureFileDialog dialog(profile, true, "", "", kFilter);
        dialog.title = "Insert Picture";
        dialog.LoadFolderSettings("InsertPict");
        // JPEG content under a .gif name, so a check of the extension alone would let it through.
        const QString disguised = Copy(kPictures + "hills.jpg", "fake.gif");
        const QString picture = Copy(kPictures + "hills.jpg", "b.jpg");
        // Files and messages wait in separate queues: the dialog takes a file, a message, a file,
        // a message and then the last file, although they are queued by type.
        UiHooks::QueueFileAnswer(m_temp.filePath("c.txt"));
        UiHooks::QueueFileAnswer(disguised);
        UiHooks::QueueFileAnswer(picture);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QCOMPARE(dialog.DoModal(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetPathName(), picture);
        const QString refused = CPictureFileDialog::kNotAPicture;
        QCOMPARE(refused, QString("Sorry. Could not open the document,\nbecause it is not a valid JPEG, \nGIF or PNG "
                                  "file."));
        QCOMPARE(UiHooks::TakeShownMessages(), QStringList({CPictureFileDialog::RefusalText(m_temp.filePath("c.txt")),
                                                            CPictureFileDialog::RefusalText(disguised)}));
        QCOMPARE(CPictureFileDialog::RefusalText(disguised), disguised + "\n\n" + refused);
        // Called after the accepted choice, so the name stored is that of b.jpg and of neither
        // refused file.
        dialog.SaveFolderSettings("InsertPict");
        QCOMPARE(QString::fromStdString(profile.GetProfileString("Settings", "InsertPictRef", "")), QString("b.jpg"));
    }

    // Refused, then cancelled: Cancel ends it and nothing is stored.
    void refusedThenCancelled()
    {
        MemoryProfile profile;
        CPictureFileDialog dialog(profile, true, "", "", kFilter);
        UiHooks::QueueFileAnswer(m_temp.filePath("c.txt"));
        // The empty answer is Cancel for the dialog that comes back after the message.
        UiHooks::QueueFileAnswer("");
        UiHooks::QueueMessageAnswer(QMessageBox::Ok);
        QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
        QCOMPARE(UiHooks::TakeShownMessages().size(), 1);
        QVERIFY(!profile.Contains("Settings", "File"));
    }

    void preview_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // clang-format off
        QTest::addRow("PNG")                 << "title.png"  << "p.png"   << QSize(160, 120);
        QTest::addRow("JPEG")                << "hills.jpg"  << "j.jpg"   << QSize(320, 240);
        QTest::addRow("GIF, first frame")    << "bounce.gif" << "g.gif"   << QSize(120, 90);
        // The size is still the PNG's, so the content decides how a file is decoded, not its name.
        QTest::addRow("PNG under JPEG name") << "title.png"  << "png.jpg" << QSize(160, 120);
        // An invalid QSize marks the rows that must give a null image.
        QTest::addRow("text")                << ""           << "c.txt"   << QSize();
        QTest::addRow("missing")             << ""           << "none.png" << QSize();
        // An empty name makes filePath() return the temporary folder itself.
        QTest::addRow("folder")              << ""           << ""        << QSize();
        // clang-format on
    }

    void preview()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Rows without a source use a path in the temporary folder as it is: the text file, a
        // missing file or the folder.
        const QString path = source.isEmpty() ? m_temp.filePath(name) : Copy(kPictures + source, name);
        const QImage image = LoadPreviewPicture(path);
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(image.size(), size);
        QVERIFY(LoadPreviewPicture(QString()).isNull());
    }

    // A picture far larger than the reader may hold at full size still
    // previews: it is decoded at the size it is drawn.
    void largePictureDecodesScaled()
    {
        const QString path = m_temp.filePath("large.jpg");
        QImage large(2400, 1800, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        QVERIFY(large.save(path, "JPEG"));
        // The limit holds for the whole process, so it is kept here and put back before anything
        // is checked.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(4); // MB: the whole picture needs about 17
        // Stored and verified later: a QVERIFY failing at this point would return with the small
        // limit still set.
        const bool refusedWhole = LoadPreviewPicture(path).isNull();
        QSize natural;
        // The callback gets the full size and returns the one to decode at: 2400 x 1800 divided by
        // 12 is 200 x 150. The full size also comes back through natural.
        const QImage image = LoadPreviewPicture(
            path, [](const QSize& size) { return size / 12; }, &natural);
        QImageReader::setAllocationLimit(limit);
        QVERIFY(refusedWhole);
        QCOMPARE(natural, QSize(2400, 1800));
        QCOMPARE(image.size(), QSize(200, 150));
    }

    // A cut-off PNG does not bring the program down: a partial or null image.
    void truncatedPicture()
    {
        QFile whole(kPictures + "title.png");
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(m_temp.filePath("cut.png"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // The first 100 bytes only, so the file starts like a PNG and breaks off.
        cut.write(whole.read(100));
        cut.close();
        const QImage image = LoadPreviewPicture(cut.fileName());
        QVERIFY(image.isNull() || image.size() == QSize(160, 120));
    }
};

QTEST_MAIN(TestPictureFileDialog)
#include "tst_PictureFileDialog.moc"
