// Built into every test program: before any test runs, a recorder stands first on PATH in place
// of the desktop's open command, windows go to Qt's offscreen screen, and the session bus is one
// that answers nowhere, so no notification or keyring call reaches the user's desktop. A test that
// forgets its own recorder then opens nothing in the user's browser; a test's own recorder or PATH
// still comes before this one, and a program run on a bus of its own (private_bus.sh) or that
// starts one in its main keeps that bus.
#include <cstdlib>

#include "tests/support/OpenRecorder.h"

namespace {

struct OffscreenWindows {
    OffscreenWindows() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

struct NoUserBus {
    NoUserBus()
    {
        if (!std::getenv("QUILLMARK_TEST_PRIVATE_BUS"))
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmark-tests-have-no-bus", 1);
    }
};

const OpenRecorder desktopOpen;
const OffscreenWindows offscreen;
const NoUserBus noUserBus;

} // namespace
