#pragma once
#include <string>
#include <string_view>

namespace app {

// Sent with the version request, exactly as the version endpoint has always seen it.
inline constexpr std::string_view UpdateCheckUserAgent = "Mozilla/5.0 (Windows; U; Windows NT 6.0; it;rv:1.8.1.12";

// The program's own version: up to 20 characters after the first " - " of the window caption;
// empty when the caption has none.
std::string OwnVersion(std::string_view caption);

// True when the first line of the version endpoint's reply is present, not empty and differs
// from the own version without regard to letter case.
bool ReplyOffersUpdate(std::string_view ownVersion, std::string_view reply);

// Asks the version endpoint at url (redirects followed) whether a version other than the one in
// the caption is current. An empty url asks nothing and gives false. Raises when the request fails.
bool IsUpdateAvailable(const std::string& caption, const std::string& url);

} // namespace app
