#pragma once
#include <optional>
#include <string>

namespace app {

// What the user set in the Preferences box, kept in Preferences.dat of the data folder; a value
// the user never set is absent, and the program's default holds.
struct Preferences {
    std::optional<bool> Notifications; // "Notifications": a desktop notification when a photo passes
    std::optional<int> RereadDays;     // "RereadDays": as QUILLMARK_REREAD_DAYS, 0 to 3650
};

inline constexpr const char* PreferencesFileName = "Preferences.dat";

// Reads the file by name as User.dat is read; a missing file or an unreadable value is absent.
// Raises FileError when the file exists but cannot be read.
Preferences ReadPreferences(const std::string& path);

// Replaces the file with a "Name=value" line for each value set (truth values 1 or 0), owner-only,
// written to a temporary file renamed over the old one. Raises FileError.
void WritePreferences(const std::string& path, const Preferences& preferences);

// The re-read days a run uses: the environment's (settingsDays, read from QUILLMARK_REREAD_DAYS)
// when that variable is set (environmentValue not null nor empty), else the user's, else settingsDays.
int EffectiveRereadDays(const char* environmentValue, int settingsDays, const Preferences& preferences);

} // namespace app
