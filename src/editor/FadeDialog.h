#pragma once

#include "editor/RecordDialog.h"

#include <QString>

class QButtonGroup;
class QLineEdit;

// Edit Fade Effect: fade in, fade out or cross fade, the duration and the
// link address. The variant is the radio button's index (kind 22 + variant).
class FadeDialog : public RecordDialog {
    Q_OBJECT

public:
    FadeDialog(int variant, int duration, const QString& link, QWidget* parent);

    int Variant() const { return m_variant; }
    QString Link() const { return m_link; }

private:
    void ReadFields() override;

    QButtonGroup* m_type = nullptr;
    QLineEdit* m_linkBox;
    int m_variant;
    QString m_link;
};
