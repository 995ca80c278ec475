#include "app/WindowThreadCalls.h"

#include <QThread>

namespace app {

WindowThreadCalls::WindowThreadCalls(QObject* parent) : QObject(parent)
{
}

bool WindowThreadCalls::OnWindowThread() const
{
    return QThread::currentThread() == thread();
}

void WindowThreadCalls::Post(std::function<void()> call)
{
    if (OnWindowThread()) {
        if (!Closed())
            call();
        return;
    }
    Enqueue(std::move(call));
}

bool WindowThreadCalls::Enqueue(std::function<void()> call)
{
    {
        const std::lock_guard lock(m_lock);
        if (m_closed)
            return false;
        m_queue.push_back(std::move(call));
    }
    // By name, with nothing to carry: the call itself went through the mutex above.
    QMetaObject::invokeMethod(this, "runQueued", Qt::QueuedConnection);
    return true;
}

void WindowThreadCalls::runQueued()
{
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(m_lock);
            if (m_closed || m_queue.empty())
                return;
            call = std::move(m_queue.front());
            m_queue.pop_front();
        }
        call();
    }
}

bool WindowThreadCalls::Closed() const
{
    const std::lock_guard lock(m_lock);
    return m_closed;
}

void WindowThreadCalls::Close()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_lock);
        m_closed = true;
        dropped.swap(m_queue);
        m_answered.notify_all();
    }
}

} // namespace app
