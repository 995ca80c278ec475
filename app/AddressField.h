#pragma once
// An address the user may need to open by hand: shown whole in a read-only field that can be
// selected, with a Copy button beside it.
#include <QString>

class QWidget;

namespace app {

// The field ("addressField") and its button ("copyButton"), laid out in a row; owned by parent.
QWidget* NewAddressField(const QString& address, QWidget* parent);

} // namespace app
