#include "app/OffThreadSteps.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <functional>
#include <thread>

namespace app {

namespace {

void RunWhileEventsTurn(const std::function<void()>& step)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        step();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
        }
        // By name: the queued call is then made and freed inside Qt, which ThreadSanitizer
        // leaves aside (scripts/tsan.supp); the step's results pass through the join below.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // The loop also ends early when the program quits; the step then still ends before its data
    // goes, and a stop has been asked of it by then (the window's closing).
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

OffThreadSteps::OffThreadSteps() : m_previous(base::SetBlockingStepRunner(RunWhileEventsTurn))
{
}

OffThreadSteps::~OffThreadSteps()
{
    base::SetBlockingStepRunner(std::move(m_previous));
}

} // namespace app
