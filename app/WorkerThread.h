#pragma once
#include <functional>
#include <stop_token>
#include <thread>

#include "app/WindowThreadCalls.h"

namespace app {

// One piece of the window's work at a time on a thread of its own (a run, an export, the update
// check), so the window's thread never blocks on the network or a wait. Used on the window's
// thread only.
class WorkerThread {
public:
    explicit WorkerThread(WindowThreadCalls& calls) : m_calls(calls) {}
    ~WorkerThread() { Join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // True from Start until the work's end has reached the window's thread.
    bool Busy() const { return m_thread.joinable(); }
    // Runs work under a stop scope of its own; what it raises goes to the general error handler
    // on the window's thread. Then, on the window's thread, ended runs (also when Join ends the
    // work first). Does nothing while Busy.
    void Start(std::function<void()> work, std::function<void()> ended = {});
    // Asks the work's steps to stop: a request is abandoned, a wait ends.
    void Stop() { m_stop.request_stop(); }
    // Waits for the work's end, then runs ended.
    void Join();

private:
    WindowThreadCalls& m_calls;
    std::stop_source m_stop;
    std::function<void()> m_ended;
    std::thread m_thread;
};

} // namespace app
