/*
 * Ties the stored thumbnails choice to a checkable action and the list view.
 */
#include "editor/ThumbnailSetting.h"

#include "base/EditorSettings.h"
#include "editor/SlidewrightView.h"

#include <QAction>

bool LoadThumbnailSetting(const Profile& profile)
{
    return LoadSetting(profile, kEditorKeys, &EditorSettings::thumbnails) != 0;
}

void ConnectThumbnailCommand(QAction& action, CSlidewrightView& view, Profile& profile)
{
    // Set before the connection is made, so that showing the current state doesn't write the
    // setting back.
    action.setChecked(view.ThumbnailsShown());
    QObject::connect(&action, &QAction::toggled, &view, [&view, &profile](bool on) {
        SaveSetting(profile, kEditorKeys, &EditorSettings::thumbnails, on ? 1 : 0);
        view.ShowThumbnails(on);
    });
}
