#include "app/Application.h"

#include <QIcon>

#include "app/MessageBoxes.h"
#include "app/WindowFont.h"
#include "base/Errors.h"
#include "base/Translation.h"

namespace app {

namespace {

// The icon drawn by scripts/make-icon.sh, built into the program, in every size it comes in.
QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/quillmark.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Dialogs are windows of their own and inherit nothing from the main window: they take the
    // application's font and icon.
    setFont(WindowFont());
    setWindowIcon(ProgramIcon());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void Application::ShowCurrentException()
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
    ShowMessageBox(MessageKind::Error, ErrorBoxText(message));
}

std::string Application::ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message += '.';
    return message;
}

} // namespace app
