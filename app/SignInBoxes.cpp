#include "app/SignInBoxes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/AddressField.h"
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

QLabel* Text(QWidget* box, const char* name, const char* english)
{
    auto* label = new QLabel(ToQt(base::_(english)), box);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

bool OpenFailed(const SignInPage& page)
{
    return page.Opening && page.Opening->Now() == base::DesktopOpening::Outcome::Failed;
}

// The page's address under a line that says what to do with it, and what the line says once
// the browser could not be opened; checked at once and then every PollInterval while the box is up.
void AddPage(QDialog& box, QVBoxLayout& layout, const SignInPage& page, QLabel* hint, const char* failedHint,
             QTimer& poll)
{
    layout.addWidget(hint);
    layout.addWidget(NewAddressField(ToQt(page.Address), &box));
    const auto showOutcome = [hint, failedHint, page] {
        if (OpenFailed(page))
            hint->setText(ToQt(base::_(failedHint)));
    };
    showOutcome();
    QObject::connect(&poll, &QTimer::timeout, &box, showOutcome);
}

} // namespace

scan::SignInWaitEnd ShowSignInWaitBox(QWidget* parent, const SignInPage& page, const std::function<bool()>& arrived,
                                      std::chrono::milliseconds limit)
{
    if (arrived())
        return scan::SignInWaitEnd::Arrived;

    QDialog box(parent);
    box.setObjectName(QStringLiteral("SignInWaitBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    QTimer poll;
    poll.setInterval(PollInterval);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(Text(&box, "waitText",
                           "Waiting for Flickr: authorize Quillmark in your browser.\r\n"
                           "This box closes by itself when Flickr sends your browser back."));
    AddPage(box, *layout, page,
            Text(&box, "pageHint", "If your browser does not show Flickr's page, open this address in it yourself:"),
            "Quillmark could not open your browser. Open this address in a browser on this computer and authorize "
            "Quillmark there: this box then closes by itself. From another computer, press \"Type the code "
            "instead\".",
            poll);
    QPushButton* typeCode = Button(&box, "typeCodeButton", "Type the code instead");
    QPushButton* cancel = Button(&box, "cancelButton", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(typeCode);
    buttons->addWidget(cancel);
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

std::optional<std::string> ShowSignInCodeBox(QWidget* parent, const SignInPage& page)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("SignInCodeBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    QTimer poll;
    poll.setInterval(PollInterval);
    auto* layout = new QVBoxLayout(&box);
    AddPage(box, *layout, page,
            Text(&box, "pageHint",
                 "Flickr's page, should your browser not show it; it may be opened on another "
                 "computer too:"),
            "Quillmark could not open your browser. Open this address in a browser, on this computer or another:",
            poll);
    layout->addWidget(Text(&box, "codePrompt", "After you authorize Quillmark, Flickr shows a code.\r\nType it here:"));
    auto* code = new QLineEdit(&box);
    code->setObjectName(QStringLiteral("codeEdit"));
    layout->addWidget(code);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQt(base::_("Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    code->setFocus();

    poll.start();
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return FromQt(code->text());
}

} // namespace app
