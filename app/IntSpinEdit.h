#pragma once
#include <QAbstractSpinBox>

namespace app {

// An integer spin edit that, unlike QSpinBox, lets any number be typed: its value is the text
// read as a number (the minimum when it is not one), and leaving the field or setting a value
// brings it into range. With a special value text (QAbstractSpinBox's), the minimum is shown
// as that text, which may be typed too.
class IntSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    IntSpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamp(long long value) const;

    int m_min;
    int m_max;
};

} // namespace app
