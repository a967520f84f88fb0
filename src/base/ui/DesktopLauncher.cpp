/*
 * Hands paths and links to the desktop through Qt, and asks xdg-mime whether a file's type has a
 * default program. The lookup returns true when it gets no reply, so only blank output from
 * xdg-mime means that there is none.
 */
#include "base/ui/DesktopLauncher.h"

#include "base/ui/CoreText.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool CDesktopLauncher::OpenWithAssociatedProgram(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromCoreText(path)));
}

bool CDesktopLauncher::OpenLink(const std::string& url)
{
    return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), qsizetype(url.size())))); // a link is UTF-8
}

bool CDesktopLauncher::HasAssociatedProgram(const std::string& path) const
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    const QString file = FromCoreText(path);
    // MatchExtension goes by the name alone, so the file is neither read nor needs to exist.
    const QString type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // A local lookup in the desktop's tables: it answers at once.
    if (!process.waitForFinished(2000))
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
}
