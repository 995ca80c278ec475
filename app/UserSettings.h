#pragma once
#include <optional>
#include <string>

namespace app {

// What User.dat restores: the user id and the authorisation token.
struct UserSettings {
    std::string UserId;
    std::string Token;
};

// Reads User.dat by name (names in any letter case, value = everything after the first "=").
// Nothing when the file is missing or holds no line; raises FileError when it cannot be read.
std::optional<UserSettings> ReadUserSettings(const std::string& path);

// Replaces User.dat with the two lines "UserId=..." and "Token=...", each ending with CR LF.
// The token is a credential: the file is owner-only, and it is written to a temporary file
// beside it that is renamed over the old one, so a crash never leaves it half written.
// Raises FileError when it cannot be written.
void WriteUserSettings(const std::string& path, const UserSettings& settings);

} // namespace app
