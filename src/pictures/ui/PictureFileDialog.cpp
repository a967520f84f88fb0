/*
 * Checks each file chosen in a picture dialog and words the messages for those it turns down. The
 * base class's DoModal calls AcceptFile for each chosen file and shows the dialog again if one is
 * refused.
 */
#include "pictures/ui/PictureFileDialog.h"

#include "base/ui/CoreText.h"

#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "pictures/PictureType.h"

#include <QDir>

CPictureFileDialog::CPictureFileDialog(Profile& profile, bool open, const QString& defaultExtension,
                                       const QString& fileName, const QString& filter, QWidget* parent)
    : CProfileFileDialog(profile, open, defaultExtension, fileName, filter, parent)
{
    // File types count from 1, so the number of types is also the index of the last: 4 for
    // Filter().
    initialFilterIndex = int(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts).size());
}

QString CPictureFileDialog::Filter()
{
    return QStringLiteral("GIF Images (*.gif);;JPEG Images (*.jpg *.jpe *.jpeg);;PNG Images (*.png);;"
                          "All Picture Files (*.gif *.jpg *.jpe *.jpeg *.png)");
}

QString CPictureFileDialog::RefusalText(const QString& path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + QString::fromLatin1(kNotAPicture);
}

QString CPictureFileDialog::ConversionQuestion(const QString& path)
{
    return QStringLiteral("%1\n\nis a Windows bitmap, which a presentation cannot show.\n"
                          "Convert it into a JPEG file?")
        .arg(QDir::toNativeSeparators(path));
}

bool CPictureFileDialog::AcceptFile(const QString& path)
{
    const std::string name = ToCoreText(path);
    if (IsJpegFile(name) || IsPngFile(name) || IsGifFile(name))
        return true;
    if (offerConversion && IsBmpFile(name)) {
        // One bitmap of a choice is converted; the choice ends with it.
        if (!m_bitmap.isEmpty())
            return true;
        if (CMessageBoxPrompt(Parent()).Show(QMessageBox::Question, ConversionQuestion(path),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return false;
        // DoModal also returns this path among the chosen files, so callers must ask
        // GetBitmapToConvert before treating the choice as pictures.
        m_bitmap = path;
        return true;
    }
    CMessageBoxPrompt(Parent()).Show(QMessageBox::Critical, RefusalText(path), QMessageBox::Ok);
    return false;
}
