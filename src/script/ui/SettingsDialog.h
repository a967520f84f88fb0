#pragma once

#include <QDialog>

#include <vector>

class SpinEdit;
class QFormLayout;
class QLayout;

// What the settings dialogs share: number boxes with arrows, OK and Cancel.
// The arrows step within a range, but a number typed outside it is kept as
// typed. OK is refused while a number box holds no whole number; then the
// dialog stays open on that box.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    void accept() override;

protected:
    SettingsDialog(const QString& caption, QWidget* parent);

    // A labelled number box in form, named name (tests find it by that),
    // showing value, its arrows stepping by step within minimum..maximum.
    SpinEdit* AddSpin(QFormLayout& form, const QString& label, const QString& name, int value, int minimum, int maximum,
                      int step);
    // The dialog's body above OK and Cancel.
    void SetBody(QLayout* body);
    // The number a box holds; only valid in ReadFields, after OK checked it.
    static int SpinValue(const SpinEdit& spin);

    // Called by OK once every number box holds a whole number: reads the
    // fields and saves them.
    virtual void ReadFields() = 0;

private:
    std::vector<SpinEdit*> m_spins;
};
