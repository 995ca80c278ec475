#include "app/InputCleanup.h"

#include "base/Trim.h"
#include "scan/PhotoAddress.h"

namespace app {

std::string CleanUserId(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || c == '@' || c == 'N')
            result += c;
    }
    return result;
}

std::string CleanPhotoPageAddress(std::string_view text, std::string_view prefix)
{
    const std::string_view trimmed = base::Trim(text);
    std::string lower(trimmed);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // A short link keeps the case of its id, which base58 tells apart.
    for (const std::string_view shortLink : {scan::ShortLinkPrefix, scan::PlainShortLinkPrefix}) {
        if (std::string_view(lower).starts_with(shortLink)) {
            std::string_view id = trimmed.substr(shortLink.size());
            id = id.substr(0, id.find_first_of("/?#"));
            return scan::DecodeShortPhotoId(id) ? std::string(shortLink) + std::string(id) : std::string();
        }
    }
    // Today's browsers show the service's pages over https.
    const std::string secure = prefix.starts_with("http://") ? "https://" + std::string(prefix.substr(7)) : "";
    if (!secure.empty() && std::string_view(lower).starts_with(secure))
        prefix = secure;
    else if (!std::string_view(lower).starts_with(prefix))
        return {};

    std::string_view rest = std::string_view(lower).substr(prefix.size());
    const size_t userEnd = rest.find('/');
    if (userEnd == std::string_view::npos)
        return {};

    std::string result(prefix);
    result += rest.substr(0, userEnd + 1);
    rest.remove_prefix(userEnd + 1);
    result += rest.substr(0, rest.find('/'));
    return result;
}

} // namespace app
