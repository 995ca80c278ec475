#include "app/WorkerThread.h"

#include <exception>
#include <utility>

#include "app/Application.h"
#include "base/StopScope.h"

namespace app {

void WorkerThread::Start(std::function<void()> work, std::function<void()> ended)
{
    if (Busy())
        return;
    m_stop = std::stop_source();
    m_ended = std::move(ended);
    m_thread = std::thread([this, work = std::move(work), stop = m_stop.get_token()] {
        std::exception_ptr failure;
        {
            const base::StopScope scope(stop);
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure)
            m_calls.Post([failure] { RunHandler([&] { std::rethrow_exception(failure); }); });
        m_calls.Post([this] { Join(); });
    });
}

void WorkerThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_ended)
        std::exchange(m_ended, {})();
}

} // namespace app
