#include "app/UserSettings.h"

#include <sys/stat.h>

#include "base/CaseFold.h"
#include "base/ReplaceFile.h"
#include "base/StringList.h"

namespace app {

namespace {

// The tokens are credentials.
constexpr mode_t OwnerOnly = 0600;

// Names compare as ReadUserSettings reads them: without regard to letter case.
bool IsOAuthLine(const std::string& line)
{
    const std::string_view name = std::string_view(line).substr(0, line.find('='));
    return name.size() < line.size() &&
           (base::EqualsIgnoringCase(name, "OAuthToken") || base::EqualsIgnoringCase(name, "OAuthTokenSecret") ||
            base::EqualsIgnoringCase(name, "OAuthPermission"));
}

} // namespace

std::optional<UserSettings> ReadUserSettings(const std::string& path)
{
    base::StringList lines;
    if (!lines.LoadFromFileIfPresent(path) || lines.Empty())
        return std::nullopt;
    return UserSettings{lines.Values("UserID"), lines.Values("Token"), lines.Values("OAuthToken"),
                        lines.Values("OAuthTokenSecret"),
                        base::EqualsIgnoringCase(lines.Values("OAuthPermission"), "write")};
}

void WriteUserSettings(const std::string& path, const UserSettings& settings)
{
    base::StringList lines;
    lines.Add("UserID=" + settings.UserId);
    lines.Add("Token=" + settings.Token);
    if (!settings.OAuthToken.empty()) {
        lines.Add("OAuthToken=" + settings.OAuthToken);
        lines.Add("OAuthTokenSecret=" + settings.OAuthTokenSecret);
        if (settings.OAuthWrites)
            lines.Add("OAuthPermission=write");
    }
    base::SaveTextReplacing(lines.Text(), path, OwnerOnly);
}

void RememberUserId(const std::string& path, const std::string& userId)
{
    UserSettings settings = ReadUserSettings(path).value_or(UserSettings{});
    if (settings.UserId == userId)
        return;
    settings.UserId = userId;
    WriteUserSettings(path, settings);
}

void ForgetOAuthToken(const std::string& path)
{
    base::StringList lines;
    if (!lines.LoadFromFileIfPresent(path))
        return;
    std::erase_if(lines.Lines, IsOAuthLine);
    base::SaveTextReplacing(lines.Text(), path, OwnerOnly);
}

} // namespace app
