#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

#include "app/QtText.h"

namespace app {

namespace {

MessageBoxDisplay& Replacement()
{
    static MessageBoxDisplay display;
    return display;
}

} // namespace

void ShowMessageBox(MessageKind kind, const std::string& text, QWidget* parent)
{
    if (const MessageBoxDisplay& replacement = Replacement()) {
        replacement(kind, text);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QCoreApplication::applicationName();
    if (kind == MessageKind::Warning) {
        icon = QMessageBox::Warning;
        title = QStringLiteral("Localization problem");
    } else if (kind == MessageKind::Error) {
        icon = QMessageBox::Critical;
    }
    QMessageBox box(icon, title, ToQt(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

MessageBoxDisplay SetMessageBoxDisplay(MessageBoxDisplay display)
{
    return std::exchange(Replacement(), std::move(display));
}

} // namespace app
