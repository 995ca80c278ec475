#pragma once
#include <atomic>
#include <functional>
#include <thread>

namespace app {

// While it lives, SIGINT and SIGTERM ask for a stop: the handler only writes a byte to a pipe;
// a thread of its own reads it and calls stop, again every tenth of a second until the guard
// ends, so a stop that came before the work could take it is not lost. A second signal of the
// same kind ends the process as usual.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A signal has come.
    bool Received() const { return m_received; }

private:
    void Watch();

    std::function<void()> m_stop;
    int m_pipe[2] = {-1, -1};
    std::atomic<bool> m_received = false; // written by the watching thread
    std::thread m_watcher;
};

} // namespace app
