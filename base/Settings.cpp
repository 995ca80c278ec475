#include "base/Settings.h"

#include <cstdlib>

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
    return settings;
}

} // namespace base
