// Built into every test program: before any test runs, a recorder stands first on PATH in place
// of the desktop's open command, and windows go to Qt's offscreen screen. A test that forgets its
// own recorder then opens nothing in the user's browser; a test's own recorder or PATH still
// comes before this one.
#include <cstdlib>

#include "tests/support/OpenRecorder.h"

namespace {

struct OffscreenWindows {
    OffscreenWindows() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

const OpenRecorder desktopOpen;
const OffscreenWindows offscreen;

} // namespace
