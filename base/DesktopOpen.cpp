#include "base/DesktopOpen.h"

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace base {

namespace {

// Without a desktop environment xdg-open may run the browser itself and wait until it is
// closed; after this long the address counts as accepted and the window goes on.
constexpr std::chrono::seconds AcceptWait{5};

} // namespace

bool DesktopOpen(const std::string& address)
{
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};

    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;

    // The child is always reaped by this thread, also when it outlives the wait.
    auto exitStatus = std::make_shared<std::promise<int>>();
    std::future<int> finished = exitStatus->get_future();
    std::thread([pid, exitStatus] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                status = -1;
                break;
            }
        }
        exitStatus->set_value(status);
    }).detach();

    if (finished.wait_for(AcceptWait) == std::future_status::timeout)
        return true;
    const int status = finished.get();
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace base
