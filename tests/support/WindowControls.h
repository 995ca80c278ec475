#pragma once
// The window's controls for tests, found by their object names as a user's tools would.
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>

template <class Widget>
Widget* Control(const QWidget& window, const char* name)
{
    Widget* control = window.findChild<Widget*>(QString::fromLatin1(name));
    if (!control)
        throw std::logic_error(std::string("the window has no control named ") + name);
    return control;
}

// Stops the window's two one-shot timers, so the test runs the start-up step and the update
// check itself, when it wants them.
inline void StopStartupTimers(const QWidget& window)
{
    Control<QTimer>(window, "startupTimer")->stop();
    Control<QTimer>(window, "updateCheckTimer")->stop();
}

// Lets one of the window's timers go off at once, through the event loop; true when a receiver
// connected after the window's own ran too, which an error unwinding through the timer's signal
// would have skipped.
inline bool FireThroughTheEventLoop(QTimer& timer)
{
    bool laterReceiverRan = false;
    const auto later = QObject::connect(&timer, &QTimer::timeout, [&laterReceiverRan] { laterReceiverRan = true; });
    timer.setInterval(0);
    timer.start();
    for (int i = 0; i < 200 && !laterReceiverRan; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(later);
    return laterReceiverRan;
}
