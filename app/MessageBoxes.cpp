#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

#include "app/QtText.h"
#include "base/Translation.h"
#include "net/Windows1252.h"

namespace app {

namespace {

// Enough for every message of the program and a service's own words; a box of megabytes
// froze the window while it laid the text out.
constexpr size_t MaxShownBytes = 2000;

MessageBoxDisplay& Replacement()
{
    static MessageBoxDisplay display;
    return display;
}

std::string ShownText(const std::string& message)
{
    if (message.size() <= MaxShownBytes)
        return message;
    return std::string(net::Utf8Prefix(message, MaxShownBytes)) + "\r\n" + base::_("(the rest of the message was cut)");
}

} // namespace

void ShowMessageBox(MessageKind kind, const std::string& message, QWidget* parent)
{
    const std::string text = ShownText(message);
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
