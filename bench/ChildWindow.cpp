#include "ChildWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

#include "app/MessageBoxes.h"

namespace bench {

namespace {

void ProcessEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace

ChildWindow::ChildWindow(const std::string& serviceUrl, const std::string& token)
    : m_token(token), m_settings(BenchSettings(serviceUrl))
{
    WriteDataFiles(m_folder.Path(), token);
    m_window = std::make_unique<app::MainWindow>(m_settings, m_folder.Path());
    m_window->show();
    // Past the update check and the start-up step that loads GroupInfo.txt.
    ProcessEventsFor(1500);
}

bool ChildWindow::Ready() const
{
    return m_window->Groups().GroupCount() > 0 && m_window->SignIns().FrobToken() == m_token;
}

} // namespace bench
