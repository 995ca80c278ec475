#include "app/Application.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Translation.h"

namespace app {

namespace {

void ShowErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    ToQt(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), ErrorDisplay(ShowErrorBox)
{
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void TApplication::ShowCurrentException()
{
    std::string message;
    try {
        throw;
    } catch (const rtl::Exception& error) {
        message = error.Message;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = rtl::_("An unknown error occurred");
    }
    const std::string text = ErrorBoxText(message);
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance()))
        application->ErrorDisplay(text);
    else
        ShowErrorBox(text);
}

std::string TApplication::ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

} // namespace app
