#include "app/NotificationSetting.h"

#include <cstdlib>

#include "app/Preferences.h"
#include "base/CaseFold.h"
#include "base/Errors.h"
#include "base/Trim.h"

namespace app {

bool NotificationsWanted(const std::string& dataFolder)
{
    if (const char* variable = std::getenv("QUILLMARK_NOTIFY"); variable && *variable) {
        const std::string value = base::LowerCase(std::string(base::Trim(variable)));
        return value != "off" && value != "0" && value != "no" && value != "false";
    }
    try {
        return ReadPreferences(dataFolder + PreferencesFileName).Notifications.value_or(true);
    } catch (const base::FileError&) {
        // An unreadable file is the window's to report; a run's end notifies as by default.
        return true;
    }
}

} // namespace app
