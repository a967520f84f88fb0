#pragma once

#include <QSpinBox>

// A number box with up and down arrows, as the record dialogs edit durations
// with. The arrows step within a range, but the range limits only them: the
// user may type any whole number made of digits, and it is kept as typed.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The range the arrows step within.
    void SetArrowRange(int minimum, int maximum);
    int ArrowMinimum() const { return m_arrowMinimum; }
    int ArrowMaximum() const { return m_arrowMaximum; }

    // The whole number the box holds; false when its text is empty or no number.
    bool ReadValue(int& value) const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    int CurrentValue() const;

    int m_arrowMinimum = 0;
    int m_arrowMaximum = 0;
};

// Prepares a spin box: its arrows step by step within minimum..maximum, and it
// shows value, right-aligned with two pixels of margin on either side.
void SetupSpin(SpinEdit& spin, int value, int minimum, int maximum, int step);
