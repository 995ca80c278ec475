#pragma once

namespace app {

// Whether a run may tell the desktop when a photo passes: QUILLMARK_NOTIFY set to "off" (or "0",
// "no", "false") turns it off; anything else, or nothing, leaves it on.
bool NotificationsWanted();

} // namespace app
