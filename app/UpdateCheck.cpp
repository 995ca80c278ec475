#include "app/UpdateCheck.h"

#include "base/CaseFold.h"
#include "base/StringList.h"
#include "net/Http.h"

namespace app {

std::string OwnVersion(std::string_view caption)
{
    const size_t separator = caption.find(" - ");
    if (separator == std::string_view::npos)
        return {};
    return std::string(caption.substr(separator + 3, 20));
}

bool ReplyOffersUpdate(std::string_view ownVersion, std::string_view reply)
{
    base::StringList lines;
    lines.SetText(reply);
    if (lines.Empty() || lines[0].empty())
        return false;
    return !base::EqualsIgnoringCase(lines[0], ownVersion);
}

bool IsUpdateAvailable(const std::string& caption, const std::string& url)
{
    if (url.empty())
        return false;
    const std::string ownVersion = OwnVersion(caption);
    return ReplyOffersUpdate(ownVersion, net::HttpGet(url, std::string(UpdateCheckUserAgent)));
}

} // namespace app
