#include "app/IntSpinEdit.h"

#include <QLineEdit>
#include <algorithm>

#include "rtl/IntConvert.h"

namespace app {

TIntSpinEdit::TIntSpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), Min(minValue), Max(maxValue)
{
    SetValue(value);
}

int TIntSpinEdit::Value() const
{
    return rtl::TryStrToInt(lineEdit()->text().toStdString()).value_or(Min);
}

void TIntSpinEdit::SetValue(int value)
{
    lineEdit()->setText(QString::number(Clamp(value)));
}

void TIntSpinEdit::stepBy(int steps)
{
    SetValue(Clamp(static_cast<long long>(Clamp(Value())) + steps));
}

QValidator::State TIntSpinEdit::validate(QString& input, int&) const
{
    // Keys that cannot make a number are refused, as in a plain number field; the range is
    // enforced when the field is left.
    for (const QChar c : input) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TIntSpinEdit::stepEnabled() const
{
    const int value = Value();
    StepEnabled enabled = StepNone;
    if (value < Max)
        enabled |= StepUpEnabled;
    if (value > Min)
        enabled |= StepDownEnabled;
    return enabled;
}

void TIntSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    SetValue(Value());
}

int TIntSpinEdit::Clamp(long long value) const
{
    return static_cast<int>(std::clamp<long long>(value, Min, Max));
}

} // namespace app
