#pragma once

#include <QString>

#include <string>

// The one bridge between the faces' QString and the core's std::string:
// the core keeps text, paths included, in the system's 8-bit encoding.
inline QString FromCoreText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToCoreText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}
