#pragma once
#include <QApplication>
#include <string>

namespace app {

// The program's general error handler: every exception that escapes an event handler (a
// click, a timer) is shown in an error box, and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception being handled in the error box; call it from a catch block. Handlers
    // reached through the widgets' own event code use it, since unwinding through that code
    // leaks its guards.
    static void ShowCurrentException();

    // The error's text as the box shows it: a full stop is added when the last character
    // sorts after ".".
    static std::string ErrorBoxText(std::string message);
};

// Runs a handler of a widget's event; its error goes to the general error handler.
template <class Handler>
void RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        Application::ShowCurrentException();
    }
}

} // namespace app
