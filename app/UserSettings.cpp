#include "app/UserSettings.h"

#include <cerrno>
#include <sys/stat.h>

#include "base/ReplaceFile.h"
#include "base/StringList.h"

namespace app {

std::optional<UserSettings> ReadUserSettings(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return std::nullopt;

    base::StringList lines;
    lines.LoadFromFile(path);
    if (lines.Empty())
        return std::nullopt;
    return UserSettings{lines.Values("UserID"), lines.Values("Token")};
}

void WriteUserSettings(const std::string& path, const UserSettings& settings)
{
    base::StringList lines;
    lines.Add("UserID=" + settings.UserId);
    lines.Add("Token=" + settings.Token);
    // The token is a credential: owner-only.
    base::SaveTextReplacing(lines.Text(), path, 0600);
}

} // namespace app
