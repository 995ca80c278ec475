#include "app/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "base/Errors.h"

namespace app {

namespace {

constexpr char SignalByte = 's';
constexpr char EndByte = 'e';
// How often a stop already asked for is asked again.
constexpr int RepeatMs = 100;

// The write end of the live guard's pipe; the handler may touch only this.
volatile sig_atomic_t g_signalPipe = -1;

void OnStopSignal(int)
{
    const int savedErrno = errno;
    const int fd = g_signalPipe;
    if (fd >= 0) {
        const char byte = SignalByte;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void Handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(std::function<void()> stop) : m_stop(std::move(stop))
{
    if (pipe2(m_pipe, O_CLOEXEC) != 0)
        throw base::Error("Cannot make a pipe for the stop signals");
    g_signalPipe = m_pipe[1];
    m_watcher = std::thread([this] { Watch(); });
    // SA_RESETHAND: a second signal is not caught any more.
    Handle(SIGINT, OnStopSignal, SA_RESTART | SA_RESETHAND);
    Handle(SIGTERM, OnStopSignal, SA_RESTART | SA_RESETHAND);
}

StopSignals::~StopSignals()
{
    Handle(SIGINT, SIG_DFL, 0);
    Handle(SIGTERM, SIG_DFL, 0);
    g_signalPipe = -1;
    const char byte = EndByte;
    while (write(m_pipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    m_watcher.join();
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void StopSignals::Watch()
{
    while (true) {
        pollfd readable = {m_pipe[0], POLLIN, 0};
        const int ready = poll(&readable, 1, m_received ? RepeatMs : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0) {
            char byte = 0;
            if (read(m_pipe[0], &byte, 1) == 1 && byte == EndByte)
                return;
            m_received = true;
        }
        if (m_received)
            m_stop();
    }
}

} // namespace app
