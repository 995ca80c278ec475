#include "base/Settings.h"

#include <cstdlib>
#include <string_view>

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

SignInMethod SignInOf(const std::string& choice, bool ownService)
{
    if (choice.empty())
        return ownService ? SignInMethod::Frob : SignInMethod::OAuth;
    if (choice == "oauth")
        return SignInMethod::OAuth;
    return choice == "frob" ? SignInMethod::Frob : SignInMethod::Unrecognised;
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
    settings.SignIn = SignInOf(Environment("QUILLMARK_AUTH", ""), !Environment("QUILLMARK_SERVICE_URL", "").empty());
    settings.OAuthBaseUrl =
        WithFinalSlash(Environment("QUILLMARK_OAUTH_URL", "https://www.flickr.com/services/oauth/"));
    settings.RereadDays = RereadDaysOf(Environment("QUILLMARK_REREAD_DAYS", ""));
    settings.PhotoPageUrl = WithFinalSlash(Environment("QUILLMARK_PHOTO_PAGE_URL", "https://www.flickr.com/photos/"));
    settings.PictureUrl = WithFinalSlash(Environment("QUILLMARK_PICTURE_URL", "https://live.staticflickr.com/"));
    return settings;
}

} // namespace base
