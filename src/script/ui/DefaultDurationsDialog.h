#pragma once

#include "script/DurationSettings.h"
#include "script/ui/SettingsDialog.h"

#include <array>

class Profile;

// Define Default Durations: the ten durations new records take, in
// milliseconds. It opens on the values it is given, a 0 among them taken
// from the "Duration" section; OK writes all ten keys.
class DefaultDurationsDialog : public SettingsDialog {
    Q_OBJECT

public:
    DefaultDurationsDialog(Profile& profile, const DurationSettings& current, QWidget* parent = nullptr);

    // The durations shown on opening, and after OK those confirmed.
    const DurationSettings& Durations() const { return m_durations; }

    // Every box's arrows.
    static constexpr int kMinimum = 200;
    static constexpr int kMaximum = 60000;
    static constexpr int kStep = 100;

protected:
    void ReadFields() override;

private:
    SpinEdit* AddDuration(QFormLayout& form, const QString& label, int index);

    Profile& m_profile;
    DurationSettings m_durations;
    std::array<SpinEdit*, DefaultDurations::Count> m_spins{};
};
