#include "app/Application.h"

#include "app/MessageBoxes.h"
#include "base/Errors.h"
#include "base/Translation.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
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
    ShowMessageBox(MessageKind::Error, errorBoxText(message));
}

std::string Application::errorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

} // namespace app
