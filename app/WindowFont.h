#pragma once
#include <QFont>
#include <QString>

class QLineEdit;

namespace app {

// The window's font: 8-point "MS Sans Serif" where it is installed, else the first of a few
// narrower sans fonts (scripts/setup.sh installs Liberation Sans).
QFont WindowFont(int pointSize = 8);

// Lowers the field's font a pixel at a time until `sample` fits whole inside the field, so
// that none of it scrolls out of sight; a font in which it fits already stays as it is.
void FitFontToText(QLineEdit& field, const QString& sample);

} // namespace app
