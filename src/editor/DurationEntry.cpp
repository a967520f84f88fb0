/*
 * Converts between typed seconds and integer milliseconds: Read matches the text against one
 * pattern and checks the range, with Refuse as the shared exit for text that fails.
 */
#include "editor/DurationEntry.h"

#include "base/ui/CoreText.h"
#include "model/TimeValues.h"

#include <QRegularExpression>

#include <limits>

namespace {

constexpr const char* kNumberMessage = "Please enter a duration in seconds, such as 4 or 4.5.";
constexpr const char* kRangeMessage = "Please enter a duration of at most 2147483.6 seconds.";

std::optional<int> Refuse(QString* message, const char* text)
{
    if (message != nullptr)
        *message = QString::fromLatin1(text);
    return std::nullopt;
}

} // namespace

std::optional<int> DurationEntry::Read(const QString& text, QString* message)
{
    // Whole seconds, then at most one decimal: the list keeps tenths.
    static const QRegularExpression kForm(QStringLiteral("^(\\d+)(?:\\.(\\d)?)?$|^\\.(\\d)$"));
    const QRegularExpressionMatch match = kForm.match(text.trimmed());
    if (!match.hasMatch())
        return Refuse(message, kNumberMessage);
    const QString seconds = match.captured(1);
    // A bare fraction lands in group 3, not 2: ".5" leaves seconds empty, which converts to 0, and
    // so gives 500 ms.
    const QString tenths = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
    // Digits beyond what an int of milliseconds holds are out of range too.
    if (seconds.size() > 7)
        return Refuse(message, kRangeMessage);
    // Seven digits at most cannot overflow this sum. "2147483.6" gives 2147483600, under the int
    // limit of 2147483647; "2147483.7" gives 2147483700 and is refused.
    const long long ms = seconds.toLongLong() * 1000 + (tenths.isEmpty() ? 0 : tenths.toInt() * 100);
    if (ms > std::numeric_limits<int>::max())
        return Refuse(message, kRangeMessage);
    return static_cast<int>(ms);
}

QString DurationEntry::Text(int ms)
{
    return FromCoreText(FormatDurationText(ms));
}
