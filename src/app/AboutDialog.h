#pragma once

#include <QDialog>

// "About Slidewright": the program's picture, its name and version, who made
// it, and the JPEG library's notice.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};
