#pragma once

#include "pictures/ui/ProfileFileDialog.h"

// A file-open dialog for pictures: a file that is not a JPEG, GIF or PNG (by
// name and content) is refused with a message and the dialog shows again.
// While no file type is stored it opens on the last one of its filter, which
// lists every picture type (Filter()).
class CPictureFileDialog : public CProfileFileDialog {
public:
    static constexpr const char* kNotAPicture =
        "Sorry. Could not open the document,\nbecause it is not a valid JPEG, \nGIF or PNG file.";

    CPictureFileDialog(Profile& profile, bool open, const QString& defaultExtension, const QString& fileName,
                       const QString& filter, QWidget* parent = nullptr);

    // Each picture type once, then all of them together.
    static QString Filter();

protected:
    bool AcceptFile(const QString& path) override;
};
