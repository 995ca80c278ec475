#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/AddressField.h"
#include "app/QtText.h"
#include "base/Translation.h"
#include "net/Windows1252.h"

namespace app {

namespace {

// Enough for every message of the program and a service's own words; a box of megabytes
// froze the window while it laid the text out.
constexpr size_t MaxShownBytes = 2000;

MessageBoxDisplay Replacement()
{
    return MessageBoxSeam().Current();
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

void ShowAddressMessageBox(const std::string& text, const std::string& address, QWidget* parent)
{
    if (const MessageBoxDisplay& replacement = Replacement()) {
        replacement(MessageKind::Information, text + "\r\n" + address);
        return;
    }
    QDialog box(parent);
    box.setObjectName(QStringLiteral("AddressBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    auto* label = new QLabel(ToQt(text), &box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(NewAddressField(ToQt(address), &box));
    layout->addWidget(buttons);
    box.exec();
}

bool ShowOkCancelBox(const std::string& text, QWidget* parent)
{
    if (const MessageBoxDisplay& replacement = Replacement()) {
        replacement(MessageKind::Information, text);
        return true;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQt(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("OkCancelBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Qt's own catalogue is not loaded: the button speaks the window's language through ours.
    box.button(QMessageBox::Cancel)->setText(ToQt(base::_("Cancel")));
    return box.exec() == QMessageBox::Ok;
}

base::Seam<MessageBoxDisplay>& MessageBoxSeam()
{
    static base::Seam<MessageBoxDisplay> seam;
    return seam;
}

} // namespace app
