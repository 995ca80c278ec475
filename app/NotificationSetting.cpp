#include "app/NotificationSetting.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace app {

bool NotificationsWanted()
{
    const char* value = std::getenv("QUILLMARK_NOTIFY");
    if (!value)
        return true;
    std::string text(value);
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text != "off" && text != "0" && text != "no" && text != "false";
}

} // namespace app
