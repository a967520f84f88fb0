#pragma once

#include "pictures/ui/ProfileFileDialog.h"

// A file-open dialog for pictures: a file that is not a JPEG, GIF or PNG (by
// name and content) is refused with a message naming it and the dialog shows
// again. With offerConversion, a Windows bitmap is not refused at once: the
// user is asked whether to convert it, and Yes ends the dialog with the
// bitmap to convert (GetBitmapToConvert).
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
    // The refusal of a file: its path, then kNotAPicture.
    static QString RefusalText(const QString& path);
    // The question for a bitmap chosen while conversion is offered.
    static QString ConversionQuestion(const QString& path);

    bool offerConversion = false;
    // The bitmap the user chose to convert; empty when none.
    QString GetBitmapToConvert() const { return m_bitmap; }

protected:
    bool AcceptFile(const QString& path) override;

private:
    QString m_bitmap;
};
