#include "app/ApiKeyFile.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/ReplaceFile.h"
#include "base/StringList.h"
#include "base/Translation.h"

namespace app {

std::optional<ApiKeyPair> ReadApiKeyFile(const std::string& path)
{
    base::StringList lines;
    if (!lines.LoadFromFileIfPresent(path))
        return std::nullopt;
    ApiKeyPair pair{lines.Values("ApiKey"), lines.Values("SharedSecret")};
    if (pair.Key.empty() || pair.Secret.empty())
        return std::nullopt;
    return pair;
}

void WriteApiKeyFile(const std::string& path, const ApiKeyPair& pair)
{
    base::StringList lines;
    lines.Add("ApiKey=" + pair.Key);
    lines.Add("SharedSecret=" + pair.Secret);
    base::SaveTextReplacing(lines.Text(), path, S_IRUSR | S_IWUSR);
}

void RemoveApiKeyFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        throw base::FileError(base::FillIn(base::_("Cannot remove %s: %s"), {path, error.message()}));
}

} // namespace app
