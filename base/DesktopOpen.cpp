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

std::shared_ptr<const DesktopOpening> DesktopOpen(const std::string& address)
{
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    std::vector<char*> environment = EnvironmentWithoutSettings();

    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
        return std::make_shared<DesktopOpening>(DesktopOpening::Outcome::Failed);

    auto opening = std::make_shared<DesktopOpening>(DesktopOpening::Outcome::Running);
    std::thread([pid, opening] {
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        // A child reaped elsewhere leaves its end unknown: no alarm for what may have worked.
        const bool opened = ended < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
        opening->Set(opened ? DesktopOpening::Outcome::Opened : DesktopOpening::Outcome::Failed);
    }).detach();
    return opening;
}

} // namespace base
