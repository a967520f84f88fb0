#pragma once

#include "model/PlayerSettings.h"
#include "script/ui/SettingsDialog.h"

class Profile;
class QLineEdit;

// Define Player Attributes: the presentation's player size, background
// colour, bitrate and URL. Unset values (0, or no colour) open with the
// "Player" section's; OK writes size, colour and bitrate there as the
// defaults for other documents (the URL stays the document's). The frame
// rate and preroll boxes are shown disabled: the player chooses them.
class PlayerAttributesDialog : public SettingsDialog {
    Q_OBJECT

public:
    PlayerAttributesDialog(Profile& profile, const PlayerSettings& player, QWidget* parent = nullptr);

    // The attributes shown on opening, and after OK those confirmed.
    const PlayerSettings& Player() const { return m_player; }

    static constexpr int kMinimumSize = 10;
    static constexpr int kMaximumWidth = 1024;
    static constexpr int kMaximumHeight = 864;
    static constexpr int kMinimumBitrate = 6000;
    static constexpr int kMaximumBitrate = 256000;
    static constexpr int kBitrateStep = 1000;

protected:
    void ReadFields() override;

private:
    // Select: the colour picker on the current colour.
    void SelectColor();
    void ShowColor();
    // A disabled number box with arrows that holds nothing.
    void AddUnusedSpin(QFormLayout& form, const QString& label, const QString& name, const QString& unit = {});

    Profile& m_profile;
    PlayerSettings m_player;
    ColorValue m_color;
    SpinEdit* m_width;
    SpinEdit* m_height;
    QLineEdit* m_colorText;
    SpinEdit* m_bitrate;
    QLineEdit* m_url;
};
