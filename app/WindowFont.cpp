#include "app/WindowFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <cmath>

namespace app {

namespace {

// Below this the digits are hard to tell apart.
constexpr int SmallestPixels = 8;

// What QLineEdit keeps free inside its frame: 2 pixels on either side of the text, and the
// cursor after it with a pixel's gap.
constexpr int InnerMargins = 2 * 2 + 2;

} // namespace

QFont WindowFont(int pointSize)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSize(pointSize);
    return font;
}

void FitFontToText(QLineEdit& field, const QString& sample)
{
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field) : 0;
    const QMargins text = field.textMargins();
    const int room = field.width() - 2 * frame - text.left() - text.right() - InnerMargins;

    QFont font = field.font();
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > SmallestPixels && std::ceil(QFontMetricsF(font).horizontalAdvance(sample)) > room)
        font.setPixelSize(--pixels);
    field.setFont(font);
}

} // namespace app
