#pragma once

#include <QAbstractSpinBox>

// A number box with up and down arrows, as the record dialogs edit durations
// with. The arrows step within a range, but the range limits only them: the
// box holds its text as typed or as set, so a value outside the range (even
// a negative one a damaged document stored) is shown and kept, and an
// emptied box stays empty until the user types again. Keys type digits only.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The range the arrows step within.
    void SetArrowRange(int minimum, int maximum);
    int ArrowMinimum() const { return m_arrowMinimum; }
    int ArrowMaximum() const { return m_arrowMaximum; }
    // How far one arrow step goes.
    void SetStep(int step) { m_step = step; }
    // Shows value, whatever the range.
    void SetValue(int value);

    // The whole number the box holds; false when its text is empty or no number.
    bool ReadValue(int& value) const;

    void stepBy(int steps) override;
    void fixup(QString& text) const override;
    // Room for any whole number an int holds.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_arrowMinimum = 0;
    int m_arrowMaximum = 0;
    int m_step = 1;
};

// Prepares a spin box: its arrows step by step within minimum..maximum, and it
// shows value, right-aligned with two pixels of margin on either side.
void SetupSpin(SpinEdit& spin, int value, int minimum, int maximum, int step);
