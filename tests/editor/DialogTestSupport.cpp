/*
 * Provides the picture files for the dialog tests and fills and closes dialogs in the user's
 * place. A test queues a filler before it opens a dialog; when the dialog appears, the filler
 * works on it and then clicks OK or Cancel, or leaves the closing to the test's own code.
 */
#include "DialogTestSupport.h"

#include "base/ui/UiHooks.h"
#include "support/PictureFixtures.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

QString Example(const char* name)
{
    return QStringLiteral(SW_SOURCE_DIR "/examples/pictures/") + name;
}

QString Copy(const QTemporaryDir& folder, const char* name)
{
    const QString target = folder.filePath(name);
    QFile::copy(Example(name), target);
    return target;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Gives null if the dialog has no button box or the box lacks that button; the callers check for
// it before clicking.
QPushButton* Button(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box != nullptr ? box->button(which) : nullptr;
}

} // namespace

PictureFiles::PictureFiles()
{
    jpeg = Copy(folder, "sunrise.jpg");
    animation = Copy(folder, "bounce.gif");
    png = Copy(folder, "title.png");
    gif = folder.filePath("still.gif");
    WriteGif(gif.toStdString(), 8, 8, 1);
    bigPng = folder.filePath("big.png");
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::red);
    big.save(bigPng, "PNG");
    broken = folder.filePath("broken.jpg");
    // The blank after \xE0 ends the hex escape; a letter from a to f there would be read as part
    // of it.
    Write(broken, QByteArray("\xFF\xD8\xFF\xE0 and nothing a decoder reads"));
    text = folder.filePath("notes.txt");
    Write(text, "not a picture\n");
}

void ClickOk(QDialog& dialog)
{
    QPushButton* ok = Button(dialog, QDialogButtonBox::Ok);
    QVERIFY(ok != nullptr);
    ok->click();
}

void ClickCancel(QDialog& dialog)
{
    QPushButton* cancel = Button(dialog, QDialogButtonBox::Cancel);
    QVERIFY(cancel != nullptr);
    cancel->click();
}

void QueueCheckedFiller(std::function<bool(QDialog&)> fill, Close close)
{
    // Captured by value, because the filler runs after this function has returned.
    UiHooks::QueueDialogFiller([fill, close](QDialog& dialog) {
        if (!fill(dialog)) {
            QTest::qFail(qPrintable("unexpected dialog " + dialog.windowTitle()), __FILE__, __LINE__);
            // qFail only records the failure, so the dialog has to be closed here, or its modal
            // loop would keep the test waiting.
            dialog.reject();
            return;
        }
        if (close == Close::Ok)
            ClickOk(dialog);
        else if (close == Close::Cancel)
            ClickCancel(dialog);
    });
}
