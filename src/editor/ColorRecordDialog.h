#pragma once

#include "editor/RecordDialog.h"
#include "model/Color.h"

class Profile;
class QComboBox;
class QLabel;
class QPushButton;

// Edit Color Record: one of the sixteen palette colours or "Custom" (index
// 16), the colour itself and the duration. The kind is 5 + index, so
// "Custom" stays a custom colour even when its value equals a palette one.
class ColorRecordDialog : public RecordDialog {
    Q_OBJECT

public:
    static constexpr int kCustomIndex = kPaletteColorCount;

    ColorRecordDialog(int paletteIndex, int duration, ColorValue color, Profile& profile, QWidget* parent);

    int PaletteIndex() const { return m_index; }
    ColorValue Color() const { return m_color; }
    QString ReferenceText() const;

private:
    void ReadFields() override;
    void OnIndexChanged(int index);
    void OnDefine();
    // Icon and "Reference:" label for the index and colour field.
    void ShowColor();

    Profile& m_profile;
    QComboBox* m_list;
    QPushButton* m_define;
    QLabel* m_reference;
    int m_index;
    ColorValue m_color;
};
