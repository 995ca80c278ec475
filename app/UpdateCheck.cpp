#include "app/UpdateCheck.h"

#include <cctype>

#include "flickr/rfNetHlp.h"
#include "rtl/StringList.h"

namespace app {

namespace {

// Letter case folded by the user's locale, byte by byte as the texts are single-byte.
bool SameTextLocale(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string OwnVersion(std::string_view caption)
{
    const size_t separator = caption.find(" - ");
    if (separator == std::string_view::npos)
        return {};
    return std::string(caption.substr(separator + 3, 20));
}

bool ReplyOffersUpdate(std::string_view ownVersion, std::string_view reply)
{
    rtl::TStringList lines;
    lines.SetText(reply);
    if (lines.Empty() || lines[0].empty())
        return false;
    return !SameTextLocale(lines[0], ownVersion);
}

bool IsUpdateAvailable(const std::string& caption, const std::string& url)
{
    if (url.empty())
        return false;
    const std::string ownVersion = OwnVersion(caption);
    return ReplyOffersUpdate(ownVersion, flickr::HttpGet(url, std::string(UpdateCheckUserAgent)));
}

} // namespace app
