#pragma once

#include "model/Color.h"
#include "model/ui/QtColor.h"

#include <QColor>
#include <QString>

#include <array>
#include <string>

class Profile;
class QWidget;

// The colour dialog with a caption of the caller's choice, a current colour
// that may be unset, and sixteen custom colours kept in the profile
// ("Settings", one text of 17 decimal numbers: the current colour, then the
// custom ones). A picker serves one command.
class CColorPicker {
public:
    explicit CColorPicker(Profile& profile, QWidget* parent = nullptr);

    QString caption;                   // empty keeps the dialog's own caption
    ColorValue current = kNoColor;     // kNoColor: unset
    std::array<ColorValue, 16> custom; // all white initially

    // True when the entry held anything. An empty entry makes the current
    // colour black; otherwise the stored current colour is taken only when
    // ours is unset, and the custom colours always.
    bool LoadColors();
    void SaveColors();

    // QDialog::Accepted or Rejected. With the current colour unset the picker
    // loads and stores the profile itself; with a colour the caller supplied,
    // the caller does. A queued test answer is taken before any dialog shows.
    int DoModal();

private:
    // Shows Qt's own colour dialog (the native one has no custom boxes);
    // returns the chosen colour, or nothing on Cancel.
    bool RunDialog(ColorValue& chosen);

    Profile& m_profile;
    QWidget* m_parent;
};
