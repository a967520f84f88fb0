/*
 * Converts packed colour integers to QColor and back, carrying no alpha either way.
 */
#include "model/ui/QtColor.h"

#include <cstdint>

QColor ToQColor(ColorValue value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

ColorValue FromQColor(const QColor& color)
{
    return static_cast<ColorValue>(color.red() | (color.green() << 8) | (color.blue() << 16));
}
