/*
 * Ties the checkable thumbnails action to the profile: its starting state comes from the view, and
 * a toggle is saved before the view changes.
 */
#include "editor/ThumbnailSetting.h"

#include "base/Profile.h"
#include "editor/SlidewrightView.h"

#include <QAction>

namespace {

constexpr const char* kSection = "Editor";
constexpr const char* kKey = "Thumbnails";

} // namespace

bool LoadThumbnailSetting(const Profile& profile)
{
    return profile.GetProfileInt(kSection, kKey, 1) != 0;
}

void ConnectThumbnailCommand(QAction& action, CSlidewrightView& view, Profile& profile)
{
    // Set before connecting, so this does not write the profile.
    action.setChecked(view.ThumbnailsShown());
    QObject::connect(&action, &QAction::toggled, &view, [&view, &profile](bool on) {
        profile.WriteProfileInt(kSection, kKey, on ? 1 : 0);
        view.ShowThumbnails(on);
    });
}
