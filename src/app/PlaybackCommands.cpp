#include "app/PlaybackCommands.h"

#include "app/DesktopLauncher.h"
#include "base/ui/CoreText.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "model/SlidewrightDoc.h"
#include "preview/ui/PreviewWindow.h"
#include "script/Metafile.h"
#include "script/PictureList.h"
#include "script/Playback.h"
#include "script/ScriptDocument.h"
#include "script/ScriptSettings.h"
#include "script/ScriptWriter.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <sstream>

QByteArray CurrentScript(const CSlidewrightDoc& document, const Profile& profile)
{
    std::ostringstream out;
    const PictureList pictures = CollectPictures(document.GetRows());
    WriteScript(out, document.GetRows(), MakeScriptDocument(document), pictures, "preview.rp", PublishMode::Local,
                LoadScriptSettings(profile));
    return QByteArray::fromStdString(out.str());
}

PlaybackCommands::PlaybackCommands(const CSlidewrightDoc& document, Profile& profile, QWidget* window)
    : m_document(document), m_profile(profile), m_window(window)
{
}

PlaybackCommands::~PlaybackCommands()
{
    // It shows this document: it goes before the document does.
    delete m_preview;
}

CPreviewWindow* PlaybackCommands::PreviewWindow() const
{
    return m_preview;
}

void PlaybackCommands::ViewPicture()
{
    CDesktopLauncher launcher;
    ::ViewPicture(m_document.GetRows(), launcher);
}

void PlaybackCommands::ViewScript()
{
    const std::string script = m_document.GetPublishedScript();
    if (!CanViewScript(script))
        return;
    CDesktopLauncher launcher;
    if (launcher.HasAssociatedProgram(script) && ::ViewScript(script, launcher))
        return;
    // Nothing on the desktop opens scripts: our own player shows it.
    QString error;
    CPreviewWindow& preview = ShowPreviewWindow();
    if (!preview.OpenScript(FromCoreText(script), &error)) {
        preview.close();
        ShowError(error);
        return;
    }
    preview.PlayFrom(0);
}

CPreviewWindow& PlaybackCommands::ShowPreviewWindow()
{
    if (!m_preview) {
        m_preview = new CPreviewWindow(m_profile, m_window);
        m_preview->setWindowFlag(Qt::Window);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_preview->setWindowTitle(QStringLiteral("Preview - ") + FromCoreText(m_document.GetTitle()));
    m_preview->show();
    m_preview->raise();
    return *m_preview;
}

void PlaybackCommands::ShowError(const QString& error)
{
    UiHooks::ShowMessage(m_window, QMessageBox::Critical,
                         QStringLiteral("The presentation cannot be previewed.\n\n%1").arg(error), QMessageBox::Ok);
}

void PlaybackCommands::Preview()
{
    const QString path = FromCoreText(m_document.GetPathName());
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    QString error;
    const QByteArray script = CurrentScript(m_document, m_profile);
    CPreviewWindow& preview = ShowPreviewWindow();
    if (!preview.OpenScriptText(script, folder, &error)) {
        preview.close();
        ShowError(error);
        return;
    }
    const RecordRows& rows = m_document.GetRows();
    preview.PlayFrom(rows.GetStartTime(std::max(rows.GetCurrentRow(), 0)));
}

void PlaybackCommands::Play()
{
    const std::string metafile = GetMetafilePath(m_document.GetPublishedScript(), m_document.GetPathName());
    if (!CanPlay(metafile))
        return;
    CDesktopLauncher launcher;
    if (launcher.HasAssociatedProgram(metafile) && ::Play(metafile, launcher))
        return;
    const QString script = FromCoreText(GetOwnPlayerScript(metafile));
    if (script.isEmpty())
        return Preview();
    QString error;
    CPreviewWindow& preview = ShowPreviewWindow();
    if (!preview.OpenScript(script, &error)) {
        preview.close();
        ShowError(error);
        return;
    }
    preview.PlayFrom(0);
}

void ConnectPlaybackCommands(const CCommandTable& table, PlaybackCommands& commands)
{
    const std::pair<int, void (PlaybackCommands::*)()> handlers[] = {
        {Command::ViewPicture, &PlaybackCommands::ViewPicture},
        {Command::ViewScript, &PlaybackCommands::ViewScript},
        {Command::ViewPreview, &PlaybackCommands::Preview},
        {Command::Play, &PlaybackCommands::Play},
    };
    for (const auto& [id, handler] : handlers)
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
}
