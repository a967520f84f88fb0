/*
 * Opens a local path, decoded from the locale's 8-bit encoding, through QDesktopServices.
 */
#include "app/DesktopLauncher.h"

#include <QDesktopServices>
#include <QUrl>

bool CDesktopLauncher::OpenWithAssociatedProgram(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str())));
}
