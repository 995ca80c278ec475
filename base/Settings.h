#pragma once
#include <string>

namespace base {

// The program's fixed settings, read once at start from the environment.
struct Settings {
    std::string ApiKey;          // QUILLMARK_API_KEY
    std::string SharedSecret;    // QUILLMARK_SHARED_SECRET
    std::string ServiceBaseUrl;  // QUILLMARK_SERVICE_URL, ends with "/"
    std::string UpdateCheckUrl;  // QUILLMARK_UPDATE_URL; empty: no update check
    std::string UpdatePageUrl;   // QUILLMARK_UPDATE_PAGE_URL
    std::string AuthorPageUrl;   // QUILLMARK_AUTHOR_URL
    std::string PhotoPagePrefix; // fixed: the service's photo pages, plain HTTP, lower case
};

Settings ReadSettingsFromEnvironment();

} // namespace base
