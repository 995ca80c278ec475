#include "app/UserSettings.h"

#include <cerrno>
#include <sys/stat.h>

#include "rtl/ReplaceFile.h"
#include "rtl/StringList.h"

namespace app {

std::optional<TUserSettings> ReadUserSettings(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return std::nullopt;

    rtl::TStringList lines;
    lines.LoadFromFile(path);
    if (lines.Empty())
        return std::nullopt;
    return TUserSettings{lines.Values("UserID"), lines.Values("Token")};
}

void WriteUserSettings(const std::string& path, const TUserSettings& settings)
{
    rtl::TStringList lines;
    lines.Add("UserID=" + settings.UserID);
    lines.Add("Token=" + settings.Token);
    // The token is a credential: owner-only.
    rtl::SaveTextReplacing(lines.Text(), path, 0600);
}

} // namespace app
