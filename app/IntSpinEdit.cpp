#include "app/IntSpinEdit.h"

#include <QLineEdit>
#include <algorithm>

#include "base/IntConvert.h"

namespace app {

IntSpinEdit::IntSpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), m_min(minValue), m_max(maxValue)
{
    SetValue(value);
}

int IntSpinEdit::Value() const
{
    return base::TryStrToInt(lineEdit()->text().toStdString()).value_or(m_min);
}

void IntSpinEdit::SetValue(int value)
{
    const int clamped = Clamp(value);
    lineEdit()->setText(clamped == m_min && !specialValueText().isEmpty() ? specialValueText()
                                                                          : QString::number(clamped));
}

void IntSpinEdit::stepBy(int steps)
{
    SetValue(Clamp(static_cast<long long>(Clamp(Value())) + steps));
}

QValidator::State IntSpinEdit::validate(QString& input, int&) const
{
    // Keys that cannot make a number are refused, as in a plain number field; the range is
    // enforced when the field is left.
    if (!specialValueText().isEmpty() && !input.isEmpty() && specialValueText().startsWith(input, Qt::CaseInsensitive))
        return QValidator::Acceptable;
    for (const QChar c : input) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled IntSpinEdit::stepEnabled() const
{
    const int current = Value();
    StepEnabled enabled = StepNone;
    if (current < m_max)
        enabled |= StepUpEnabled;
    if (current > m_min)
        enabled |= StepDownEnabled;
    return enabled;
}

void IntSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    SetValue(Value());
}

int IntSpinEdit::Clamp(long long value) const
{
    return static_cast<int>(std::clamp<long long>(value, m_min, m_max));
}

} // namespace app
