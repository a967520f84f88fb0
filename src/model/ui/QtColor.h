#pragma once

#include "model/Color.h"

#include <QColor>

// A colour value (0x00BBGGRR) as a QColor and back; only the low 24 bits count.
QColor ToQColor(ColorValue value);
ColorValue FromQColor(const QColor& color);
