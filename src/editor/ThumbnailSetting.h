#pragma once

class CSlidewrightView;
class Profile;
class QAction;

// View > Thumbnails: whether picture rows show thumbnails, kept under
// "Editor"/"Thumbnails" (on unless turned off).
bool LoadThumbnailSetting(const Profile& profile);
// Checks action as the setting stands; toggling it shows or hides the
// view's thumbnails and keeps the choice.
void ConnectThumbnailCommand(QAction& action, CSlidewrightView& view, Profile& profile);
