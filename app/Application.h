#pragma once
#include <QApplication>
#include <functional>
#include <string>

namespace app {

// The program's general error handler: every exception that escapes an event handler (a
// click, a timer) is shown in an error box, and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception being handled; call it from a catch block. Handlers reached through
    // the widgets' own event code use it, since unwinding through that code leaks its guards.
    static void showCurrentException();

    // The error's text as the box shows it: a full stop is added when the last character
    // sorts after ".".
    static std::string errorBoxText(std::string message);

    // Shows the box text; by default a modal critical box titled with the program's title.
    // Replaceable so that tests do not block on a modal box.
    std::function<void(const std::string& text)> ErrorDisplay;
};

// Runs a handler of a widget's event; its error goes to the general error handler.
template <class Handler>
void RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        Application::showCurrentException();
    }
}

} // namespace app
