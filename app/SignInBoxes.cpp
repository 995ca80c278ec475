#include "app/SignInBoxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/QtText.h"
#include "base/Translation.h"

namespace app {

namespace {

constexpr std::chrono::milliseconds PollInterval{100};

QPushButton* Button(QWidget* box, const char* name, const char* caption)
{
    auto* button = new QPushButton(ToQt(base::_(caption)), box);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

scan::SignInWaitEnd ShowSignInWaitBox(QWidget* parent, const std::function<bool()>& arrived,
                                      std::chrono::milliseconds limit)
{
    if (arrived())
        return scan::SignInWaitEnd::Arrived;

    QDialog box(parent);
    box.setObjectName(QStringLiteral("SignInWaitBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    auto* text = new QLabel(ToQt(base::_("Waiting for Flickr: authorize Quillmark in your browser.\r\n"
                                         "This box closes by itself when Flickr sends your browser back.")),
                            &box);
    text->setTextFormat(Qt::PlainText);
    QPushButton* typeCode = Button(&box, "typeCodeButton", "Type the code instead");
    QPushButton* cancel = Button(&box, "cancelButton", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(typeCode);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(text);
    layout->addLayout(buttons);

    scan::SignInWaitEnd end = scan::SignInWaitEnd::Cancelled;
    const auto finish = [&box, &end](scan::SignInWaitEnd how) {
        end = how;
        box.done(QDialog::Accepted);
    };
    QObject::connect(typeCode, &QPushButton::clicked, &box, [&] { finish(scan::SignInWaitEnd::TypeCode); });
    QObject::connect(cancel, &QPushButton::clicked, &box, [&] { finish(scan::SignInWaitEnd::Cancelled); });

    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(PollInterval);
    std::exception_ptr failure;
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        try {
            if (arrived())
                finish(scan::SignInWaitEnd::Arrived);
            else if (waited.hasExpired(limit.count()))
                finish(scan::SignInWaitEnd::TimedOut);
        } catch (...) {
            // Raised again once the box's event loop has ended: never through Qt.
            failure = std::current_exception();
            box.done(QDialog::Rejected);
        }
    });
    poll.start();
    box.exec();
    if (failure)
        std::rethrow_exception(failure);
    return end;
}

std::optional<std::string> ShowSignInCodeBox(QWidget* parent)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("SignInCodeBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(ToQt(base::_("After you authorize Quillmark, Flickr shows a code.\r\nType it here:")));
    box.setCancelButtonText(ToQt(base::_("Cancel")));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQt(box.textValue());
}

} // namespace app
