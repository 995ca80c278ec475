#include "app/Application.h"

#include <QMessageBox>

#include "app/QtText.h"
#include "base/Errors.h"
#include "base/Translation.h"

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

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), ErrorDisplay(ShowErrorBox)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
    }
    return false;
}

void Application::showCurrentException()
{
    std::string message;
    try {
        throw;
    } catch (const base::Error& error) {
        message = error.Message;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = base::_("An unknown error occurred");
    }
    const std::string text = errorBoxText(message);
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->ErrorDisplay(text);
    else
        ShowErrorBox(text);
}

std::string Application::errorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

} // namespace app
