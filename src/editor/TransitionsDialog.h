#pragma once

#include "script/DurationSettings.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;

// Insert > Transitions Between Pictures: the effect to put between
// pictures (Cross Fade first) and its duration in seconds and tenths, which
// follows the chosen kind's default duration. Enter takes what it shows.
class TransitionsDialog : public QDialog {
    Q_OBJECT

public:
    // count: how many effects would go in.
    TransitionsDialog(const DurationSettings& durations, int count, QWidget* parent);

    // After OK: the kind chosen and its duration in milliseconds.
    int Kind() const { return m_kind; }
    int Duration() const { return m_duration; }

    // The kinds offered, in the order the list shows them.
    static const std::vector<int>& Kinds();

    void accept() override;

private:
    void ShowDefaultDuration();

    DurationSettings m_durations;
    QComboBox* m_kinds;
    QLineEdit* m_box;
    int m_kind = 0;
    int m_duration = 0;
};
