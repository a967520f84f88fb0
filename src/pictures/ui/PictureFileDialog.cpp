/*
 * Adds a picture check to the profile file dialog: AcceptFile returning false makes DoModal ask
 * again instead of ending.
 */
#include "pictures/ui/PictureFileDialog.h"

#include "base/ui/CoreText.h"

#include "base/ui/UiHooks.h"
#include "pictures/PictureType.h"

CPictureFileDialog::CPictureFileDialog(Profile& profile, bool open, const QString& defaultExtension,
                                       const QString& fileName, const QString& filter, QWidget* parent)
    : CProfileFileDialog(profile, open, defaultExtension, fileName, filter, parent)
{
    // The index is 1-based, so the number of entries is also the last one's place. Filter() has
    // four entries, which gives 4, the entry for all pictures.
    initialFilterIndex = int(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts).size());
}

QString CPictureFileDialog::Filter()
{
    return QStringLiteral("GIF Images (*.gif);;JPEG Images (*.jpg *.jpe *.jpeg);;PNG Images (*.png);;"
                          "All Picture Files (*.gif *.jpg *.jpe *.jpeg *.png)");
}

bool CPictureFileDialog::AcceptFile(const QString& path)
{
    const std::string name = ToCoreText(path);
    if (IsJpegFile(name) || IsPngFile(name) || IsGifFile(name))
        return true;
    UiHooks::ShowMessage(Parent(), QMessageBox::Critical, QString::fromLatin1(kNotAPicture), QMessageBox::Ok);
    return false;
}
