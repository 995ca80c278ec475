#include "base/DesktopOpen.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace base {

namespace {

// The calling environment less every QUILLMARK_* variable.
std::vector<char*> EnvironmentWithoutSettings()
{
    static constexpr char Prefix[] = "QUILLMARK_";
    std::vector<char*> kept;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, Prefix, sizeof Prefix - 1) != 0)
            kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

} // namespace

bool DesktopOpen(const std::string& address)
{
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    std::vector<char*> environment = EnvironmentWithoutSettings();

    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
        return false;

    // Without a desktop session xdg-open may run the browser itself until it is closed.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace base
