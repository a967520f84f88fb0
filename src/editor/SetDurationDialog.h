#pragma once

#include <QDialog>

class QLineEdit;

// Edit > Set Duration: one duration in seconds and tenths for every
// selected record. OK is refused while the box holds no duration a record
// keeps (DurationEntry); Enter is OK, Esc is Cancel.
class SetDurationDialog : public QDialog {
    Q_OBJECT

public:
    // ms: what the box shows first; count: how many records it sets.
    SetDurationDialog(int ms, int count, QWidget* parent);

    // The duration confirmed, in milliseconds (after OK).
    int Duration() const { return m_duration; }

    void accept() override;

private:
    QLineEdit* m_box;
    int m_duration;
};
