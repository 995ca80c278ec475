#include "app/Preferences.h"

#include <sys/stat.h>

#include "base/ReplaceFile.h"
#include "base/StringList.h"

namespace app {

namespace {

std::optional<int> WholeNumberOf(const std::string& text, int highest)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    return value <= highest ? std::optional<int>(value) : std::nullopt;
}

} // namespace

Preferences ReadPreferences(const std::string& path)
{
    Preferences preferences;
    base::StringList lines;
    if (!lines.LoadFromFileIfPresent(path))
        return preferences;
    if (const auto on = WholeNumberOf(lines.Values("Notifications"), 1))
        preferences.Notifications = *on == 1;
    preferences.RereadDays = WholeNumberOf(lines.Values("RereadDays"), 3650);
    return preferences;
}

void WritePreferences(const std::string& path, const Preferences& preferences)
{
    base::StringList lines;
    if (preferences.Notifications)
        lines.Add(std::string("Notifications=") + (*preferences.Notifications ? "1" : "0"));
    if (preferences.RereadDays)
        lines.Add("RereadDays=" + std::to_string(*preferences.RereadDays));
    base::SaveTextReplacing(lines.Text(), path, S_IRUSR | S_IWUSR);
}

int EffectiveRereadDays(const char* environmentValue, int settingsDays, const Preferences& preferences)
{
    if (environmentValue && *environmentValue)
        return settingsDays;
    return preferences.RereadDays.value_or(settingsDays);
}

} // namespace app
