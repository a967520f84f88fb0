#include "base/ui/SpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// Digits with a minus sign in front at most, and no more than an int holds.
bool ParseInteger(const QString& text, int& value)
{
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom || text.size() > 11)
        return false;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    const qlonglong number = text.toLongLong();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// What a key types that is no digit: such keys are swallowed.
bool TypesANonDigit(const QKeyEvent& event)
{
    const QString typed = event.text();
    if (typed.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint() && !c.isDigit(); });
}

} // namespace

// The plain spin box has no value of its own (QAbstractSpinBox without a
// type): nothing rewrites the text when the box loses the focus or takes
// Enter, which a QSpinBox would do with its last valid value.
SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight);
    lineEdit()->setTextMargins(2, 0, 2, 0);
}

void SpinEdit::SetArrowRange(int minimum, int maximum)
{
    m_arrowMinimum = minimum;
    m_arrowMaximum = std::max(minimum, maximum);
}

void SpinEdit::SetValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

bool SpinEdit::ReadValue(int& value) const
{
    return ParseInteger(lineEdit()->text(), value);
}

// From what the box holds (the arrows' minimum when it holds no number),
// never beyond the range.
void SpinEdit::stepBy(int steps)
{
    int current = m_arrowMinimum;
    const bool holdsNumber = ReadValue(current);
    long long next = static_cast<long long>(current) + static_cast<long long>(steps) * m_step;
    if (!holdsNumber)
        next = current;
    SetValue(static_cast<int>(std::clamp<long long>(next, m_arrowMinimum, m_arrowMaximum)));
    selectAll();
}

void SpinEdit::fixup(QString& /*text*/) const {}

QSize SpinEdit::sizeHint() const
{
    // Without a type of its own the plain spin box leaves room for no digit.
    return QAbstractSpinBox::sizeHint() + QSize(fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")), 0);
}

QSize SpinEdit::minimumSizeHint() const
{
    return QAbstractSpinBox::minimumSizeHint() +
           QSize(fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")), 0);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    int current = 0;
    if (!ReadValue(current))
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (current < m_arrowMaximum)
        enabled |= StepUpEnabled;
    if (current > m_arrowMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString& text, int& /*pos*/) const
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return QValidator::Intermediate;
    int value = 0;
    return ParseInteger(text, value) ? QValidator::Acceptable : QValidator::Invalid;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (TypesANonDigit(*event)) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SetupSpin(SpinEdit& spin, int value, int minimum, int maximum, int step)
{
    spin.SetArrowRange(minimum, maximum);
    spin.SetStep(step);
    spin.SetValue(value);
}
