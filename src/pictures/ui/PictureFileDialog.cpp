#include "pictures/ui/PictureFileDialog.h"

#include "base/ui/UiHooks.h"
#include "pictures/PictureType.h"

bool CPictureFileDialog::AcceptFile(const QString& path)
{
    const std::string name = path.toLocal8Bit().toStdString();
    if (IsJpegFile(name) || IsPngFile(name) || IsGifFile(name))
        return true;
    UiHooks::ShowMessage(Parent(), QMessageBox::Critical, QString::fromLatin1(kNotAPicture), QMessageBox::Ok);
    return false;
}
