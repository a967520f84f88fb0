#pragma once

#include "editor/RecordDialog.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// Edit Wipe Effect, for wipes and pushes: the direction (the radio button's
// index: right, left, up, down), Push, the duration and the link address.
// The kind is 25 + direction, plus 4 for a push.
class WipeDialog : public RecordDialog {
    Q_OBJECT

public:
    WipeDialog(int direction, bool push, int duration, const QString& link, QWidget* parent);

    int Direction() const { return m_direction; }
    bool Push() const { return m_push; }
    QString Link() const { return m_link; }
    // The kind the dialog's choices make.
    static int WipeKind(int direction, bool push);

private:
    void ReadFields() override;
    void ShowChosenKind();

    QButtonGroup* m_type = nullptr;
    QCheckBox* m_pushBox;
    QLineEdit* m_linkBox;
    int m_direction;
    bool m_push;
    QString m_link;
};
