#pragma once

#include <QDialog>

class SpinEdit;
class QAbstractButton;
class QButtonGroup;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the five record dialogs share: the duration box with its arrows, the
// picture of the record's kind, OK and Cancel. OK is refused while the
// duration box holds no whole number, or the link box (of an effect) a link
// no record may hold (RecordLimits.h); Enter is OK, Esc is Cancel.
class RecordDialog : public QDialog {
    Q_OBJECT

public:
    // The duration the user confirmed, in milliseconds (after OK).
    int Duration() const { return m_duration; }
    // The kind whose picture the dialog shows; -1 for none.
    int ShownKind() const { return m_shownKind; }

    // nullptr until the dialog's body is laid out (SetBody).
    QPushButton* OkButton() const;

    void accept() override;

    // The duration box's arrows: 100 ms to 120 s in steps of 100 ms.
    static constexpr int kMinimumDuration = 100;
    static constexpr int kMaximumDuration = 120000;
    static constexpr int kDurationStep = 100;

protected:
    RecordDialog(const QString& caption, int duration, QWidget* parent);

    // The Tab key visits the fields in the order they were made, so each
    // dialog makes its fields in the order it lays them out: the duration
    // box is made on first use, OK and Cancel last (SetBody).
    SpinEdit* DurationBox();
    QLabel* KindPicture() const { return m_kindPicture; }
    // Shows the picture of kind; -1 removes it.
    void ShowKind(int kind);

    // Radio buttons in a group box "Type", numbered 0.. in order; the one
    // numbered checked is checked.
    QWidget* AddTypeGroup(const QStringList& labels, int checked, QButtonGroup*& group);
    // The checked button of the group (the first when none is).
    static QAbstractButton* CheckedButton(const QButtonGroup& group);
    // The checked button's number; fallback when none is checked.
    static int CheckedIndex(const QButtonGroup& group, int fallback);
    // The rows every effect dialog has: duration, the frame rate (shown
    // disabled, holding 0: the player chooses it) and the link address.
    QLineEdit* AddEffectRows(QFormLayout& form, const QString& link);
    // The dialog's body above OK and Cancel; first has the focus when the
    // dialog opens.
    void SetBody(QLayout* body, QWidget* first);

    // Called by OK once the duration was read; reads the dialog's own fields.
    virtual void ReadFields() {}

private:
    SpinEdit* m_durationBox = nullptr;
    QLineEdit* m_linkBox = nullptr;
    QLabel* m_kindPicture;
    QDialogButtonBox* m_buttons = nullptr;
    int m_duration;
    int m_shownKind = -1;
};
