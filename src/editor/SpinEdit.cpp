/*
 * Keeps two limits apart: validation admits a string of digits up to the largest int, while the
 * arrows clamp to a range of their own. Both read the line edit's text through one parser, so
 * stepping starts from what is typed; the spin box's own value is used when that text doesn't
 * parse.
 */
#include "editor/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// Digits only, and no more than an int holds.
bool ParseDigits(const QString& text, int& value)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Ten digits at most can't overflow a qlonglong, so the test below is exact: 2147483647
    // passes, 2147483648 fails.
    const qlonglong number = text.toLongLong();
    if (number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    // What may be typed: any number of digits that fits.
    setRange(0, std::numeric_limits<int>::max());
    setAlignment(Qt::AlignRight);
    lineEdit()->setTextMargins(2, 0, 2, 0);
}

void SpinEdit::SetArrowRange(int minimum, int maximum)
{
    m_arrowMinimum = minimum;
    // Keeps std::clamp's bounds in order when maximum is below minimum.
    m_arrowMaximum = std::max(minimum, maximum);
}

bool SpinEdit::ReadValue(int& value) const
{
    return ParseDigits(lineEdit()->text(), value);
}

int SpinEdit::CurrentValue() const
{
    int typed = 0;
    return ReadValue(typed) ? typed : value();
}

void SpinEdit::stepBy(int steps)
{
    // Computed in 64 bits, since a large typed number plus a step can exceed an int. With an arrow
    // maximum of 1000 and a step of 100, one step down from 5000 gives 4900, clamped to 1000.
    const long long next = static_cast<long long>(CurrentValue()) + static_cast<long long>(steps) * singleStep();
    setValue(static_cast<int>(std::clamp<long long>(next, m_arrowMinimum, m_arrowMaximum)));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int current = CurrentValue();
    StepEnabled enabled = StepNone;
    if (current < m_arrowMaximum)
        enabled |= StepUpEnabled;
    if (current > m_arrowMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString& text, int& /*pos*/) const
{
    if (text.isEmpty())
        return QValidator::Intermediate;
    int value = 0;
    return ParseDigits(text, value) ? QValidator::Acceptable : QValidator::Invalid;
}

void SetupSpin(SpinEdit& spin, int value, int minimum, int maximum, int step)
{
    spin.SetArrowRange(minimum, maximum);
    spin.setSingleStep(step);
    // Not held to the arrow range: 5000 stays 5000 under a maximum of 1000.
    spin.setValue(value);
}
