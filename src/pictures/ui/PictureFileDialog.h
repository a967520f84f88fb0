#pragma once

#include "pictures/ui/ProfileFileDialog.h"

// A file-open dialog for pictures: a file that is not a JPEG, GIF or PNG (by
// name and content) is refused with a message and the dialog shows again.
class CPictureFileDialog : public CProfileFileDialog {
public:
    static constexpr const char* kNotAPicture =
        "Sorry. Could not open the document,\nbecause it is not a valid JPEG, \nGIF or PNG file.";

    using CProfileFileDialog::CProfileFileDialog;

protected:
    bool AcceptFile(const QString& path) override;
};
