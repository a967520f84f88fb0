#include "model/ui/ColorPicker.h"

#include "base/EditorSettings.h"
#include "base/Format.h"
#include "base/ui/UiHooks.h"

#include <QApplication>
#include <QColorDialog>

#include <cctype>
#include <climits>

namespace {

constexpr ColorValue kWhite = 0xFFFFFF;

// The decimal number at the front of text, as atoi reads it (blanks and a
// sign first; no digits give 0), held within int; text then continues after
// its first comma, or ends when there is none.
ColorValue TakeNumber(std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : std::min<long long>(value, INT_MAX);
    const std::size_t comma = text.find(',');
    text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    return static_cast<ColorValue>(value);
}

} // namespace

CColorPicker::CColorPicker(Profile& profile, QWidget* parent) : m_profile(profile), m_parent(parent)
{
    custom.fill(kWhite);
}

bool CColorPicker::LoadColors()
{
    std::string text = LoadSetting(m_profile, kEditorKeys, &EditorSettings::pickerColors);
    if (text.empty()) {
        current = 0;
        return false;
    }
    const ColorValue stored = TakeNumber(text);
    if (current == kNoColor)
        current = stored;
    for (ColorValue& box : custom)
        box = TakeNumber(text);
    return true;
}

void CColorPicker::SaveColors()
{
    std::string text = Format("%d", current);
    for (ColorValue box : custom)
        text += Format(",%d", box);
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::pickerColors, text);
}

int CColorPicker::DoModal()
{
    const bool callerManaged = current != kNoColor;
    if (!callerManaged)
        LoadColors();
    ColorValue chosen = current;
    if (!RunDialog(chosen))
        return QDialog::Rejected;
    current = chosen;
    if (!callerManaged)
        SaveColors();
    return QDialog::Accepted;
}

bool CColorPicker::RunDialog(ColorValue& chosen)
{
    if (const auto answer = UiHooks::TakeColorAnswer()) {
        if (!answer->isValid())
            return false;
        chosen = FromQColor(*answer);
        return true;
    }
    // Qt keeps the custom boxes for the whole program; ours are put in first
    // and read back after OK, so what the user changed is kept only then.
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[std::size_t(i)]));
    QColorDialog dialog(ToQColor(chosen), m_parent ? m_parent : QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return false;
    chosen = FromQColor(dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor());
    for (int i = 0; i < int(custom.size()); ++i)
        custom[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
    return true;
}
