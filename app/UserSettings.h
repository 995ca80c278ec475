#pragma once
#include <optional>
#include <string>

namespace app {

// What User.dat restores: the user id, the frob exchange's token, and the OAuth access token
// with its secret and whether it was granted write permission.
struct UserSettings {
    std::string UserId;
    std::string Token;
    std::string OAuthToken = {};
    std::string OAuthTokenSecret = {};
    bool OAuthWrites = false;
};

// Reads User.dat by name (names in any letter case, value = everything after the first "=").
// Nothing when the file is missing or holds no line; raises FileError when it cannot be read.
std::optional<UserSettings> ReadUserSettings(const std::string& path);

// Replaces User.dat with the lines "UserID=..." and "Token=...", then "OAuthToken=..." and
// "OAuthTokenSecret=..." when there is an OAuth token, and "OAuthPermission=write" when it
// writes, each ending with CR LF.
// The tokens are credentials: the file is owner-only, and it is written to a temporary file
// beside it that is renamed over the old one, so a crash never leaves it half written.
// Raises FileError when it cannot be written.
void WriteUserSettings(const std::string& path, const UserSettings& settings);

// Puts userId into User.dat's "UserID=" line, the other lines as they were; nothing when it
// holds that id already (a missing file holds the empty one).
void RememberUserId(const std::string& path, const std::string& userId);

// Removes the OAuth lines from User.dat, in the same way; every other line stays as it was.
// A missing file is left missing.
void ForgetOAuthToken(const std::string& path);

} // namespace app
