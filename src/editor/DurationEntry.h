#pragma once

#include <QString>

#include <optional>

// A duration typed in seconds and tenths ("4", "4.5", "0.3"), as Set Duration,
// Transitions Between Pictures and the list's Duration cell take it. It is
// held to what the record dialogs hold their millisecond box to: a number
// must be there and a record must be able to keep it (0 to 2147483.6 s).
struct DurationEntry {
    // The duration in milliseconds; nothing when the text is refused, and
    // then message says why.
    static std::optional<int> Read(const QString& text, QString* message = nullptr);
    // The text the box opens with: "4.5".
    static QString Text(int ms);
};
