#pragma once
#include <string>

namespace app {

// Whether a desktop notification is wanted when a photo passes: QUILLMARK_NOTIFY first ("off",
// "0", "no" or "false" turn it off, any other value on), then the user's choice in the Preferences box
// (Preferences.dat of dataFolder, which ends with "/"), on when neither says.
bool NotificationsWanted(const std::string& dataFolder);

} // namespace app
