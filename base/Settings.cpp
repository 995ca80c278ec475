#include "base/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/CaseFold.h"
#include "base/Trim.h"

namespace base {

namespace {

// A variable set to an empty text counts as not set.
std::string Environment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : fallback;
}

// Every address is built by appending to this root, so it must end with "/".
std::string WithFinalSlash(std::string address)
{
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address;
}

// "http://host:port/path" -> "host", in lower case and without a final dot.
std::string HostOf(const std::string& address)
{
    const size_t schemeEnd = address.find("://");
    const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    authority.erase(0, authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    std::string host = authority.substr(0, authority.find(':'));
    if (host.ends_with('.'))
        host.pop_back();
    return LowerCase(host);
}

// Flickr itself no longer serves the frob exchange: it always takes OAuth.
// Unset, the choice follows the service: OAuth for Flickr, the frob exchange for one's own.
SignInMethod SignInOf(const std::string& choice, bool flickrService)
{
    if (choice.empty())
        return flickrService ? SignInMethod::OAuth : SignInMethod::Frob;
    if (choice == "oauth")
        return SignInMethod::OAuth;
    if (choice == "frob")
        return flickrService ? SignInMethod::OAuth : SignInMethod::Frob;
    return SignInMethod::Unrecognised;
}

int RereadDaysOf(std::string_view text)
{
    text = Trim(text);
    if (text.empty())
        return Settings().RereadDays;
    if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return UnrecognisedRereadDays;
    const int days = std::stoi(std::string(text));
    return days <= 3650 ? days : UnrecognisedRereadDays;
}

} // namespace

Settings ReadSettingsFromEnvironment()
{
    Settings settings;
    settings.ApiKey = Environment("QUILLMARK_API_KEY", "");
    settings.SharedSecret = Environment("QUILLMARK_SHARED_SECRET", "");
    settings.ServiceBaseUrl = WithFinalSlash(Environment("QUILLMARK_SERVICE_URL", "https://api.flickr.com/"));
    settings.UpdateCheckUrl = Environment("QUILLMARK_UPDATE_URL", "");
    settings.UpdatePageUrl = Environment("QUILLMARK_UPDATE_PAGE_URL", "");
    settings.AuthorPageUrl = Environment("QUILLMARK_AUTHOR_URL", "https://www.flickr.com/people/quillmark/");
    settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
    settings.SignIn = SignInOf(Environment("QUILLMARK_AUTH", ""), IsFlickrAddress(settings.ServiceBaseUrl));
    settings.OAuthBaseUrl =
        WithFinalSlash(Environment("QUILLMARK_OAUTH_URL", "https://www.flickr.com/services/oauth/"));
    settings.RereadDays = RereadDaysOf(Environment("QUILLMARK_REREAD_DAYS", ""));
    settings.PhotoPageUrl = WithFinalSlash(Environment("QUILLMARK_PHOTO_PAGE_URL", "https://www.flickr.com/photos/"));
    settings.PictureUrl = WithFinalSlash(Environment("QUILLMARK_PICTURE_URL", "https://live.staticflickr.com/"));
    return settings;
}

bool IsFlickrAddress(const std::string& address)
{
    const std::string host = HostOf(address);
    return host == "flickr.com" || host.ends_with(".flickr.com");
}

std::string PlainHttpFlickrSetting(const Settings& settings)
{
    const auto plainHttp = [](const std::string& address) {
        return IsFlickrAddress(address) && StartsWithIgnoringCase(address, "http://");
    };
    if (plainHttp(settings.ServiceBaseUrl))
        return "QUILLMARK_SERVICE_URL";
    return plainHttp(settings.OAuthBaseUrl) ? "QUILLMARK_OAUTH_URL" : "";
}

} // namespace base
