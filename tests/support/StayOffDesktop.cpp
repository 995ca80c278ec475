// Built into every test program: before any test runs, a recorder stands first on PATH in place
// of the desktop's open command, and windows go to Qt's offscreen screen. A test that forgets its
// own recorder then opens nothing in the user's browser; a test's own recorder or PATH still
// comes before this one.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

class DesktopStandIn {
public:
    DesktopStandIn()
    {
        m_bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + m_bin.File("opened") + "\"\n");
        std::filesystem::permissions(m_bin.File("xdg-open"), std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        setenv("PATH", (m_bin.Path.string() + (path ? std::string(":") + path : std::string())).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    DesktopStandIn(const DesktopStandIn&) = delete;
    DesktopStandIn& operator=(const DesktopStandIn&) = delete;

private:
    TempFolder m_bin;
};

const DesktopStandIn standIn;

} // namespace
