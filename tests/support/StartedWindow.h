#pragma once
#include <QCoreApplication>
// The one way the window tests make the real window: over a data folder of the test's own, shown,
// its two timers held back and its start-up step run by the test, as the user finds it once the
// start-up has ended.
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "base/Settings.h"
#include "tests/support/WindowControls.h"

// Turns the event loop until the work started from the window (a run, an export, the update
// check) has ended and the window has shown all it had to.
inline void WaitForWork(const app::MainWindow& window)
{
    while (window.hasWorkUnderWay())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

inline std::unique_ptr<app::MainWindow> StartedWindow(const base::Settings& settings, const std::string& dataFolder)
{
    auto window = std::make_unique<app::MainWindow>(settings, dataFolder);
    StopStartupTimers(*window);
    window->show();
    window->loadStartupDataOrQuit();
    return window;
}
