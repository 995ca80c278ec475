#pragma once
#include <string>

namespace base {

// How a run signs in: the service's OAuth 1.0a, or its frob and token exchange.
enum class SignInMethod { OAuth, Frob, Unrecognised };

// The program's fixed settings, read once at start from the environment.
struct Settings {
    std::string ApiKey;          // QUILLMARK_API_KEY
    std::string SharedSecret;    // QUILLMARK_SHARED_SECRET
    std::string ServiceBaseUrl;  // QUILLMARK_SERVICE_URL, ends with "/"
    std::string UpdateCheckUrl;  // QUILLMARK_UPDATE_URL; empty: no update check
    std::string UpdatePageUrl;   // QUILLMARK_UPDATE_PAGE_URL
    std::string AuthorPageUrl;   // QUILLMARK_AUTHOR_URL
    std::string PhotoPagePrefix; // fixed: the service's photo pages, plain HTTP, lower case
    // QUILLMARK_AUTH, "oauth" or "frob". Unset or empty: OAuth for the photo service itself, the
    // frob exchange when QUILLMARK_SERVICE_URL names a service of one's own (so also for settings
    // made in code, which name one).
    SignInMethod SignIn = SignInMethod::Frob;
    std::string OAuthBaseUrl; // QUILLMARK_OAUTH_URL, ends with "/"
    // QUILLMARK_REREAD_DAYS: a photo kept in the store is read again when it was read this many
    // days ago, changed or not; whole days from 0 (always) to 3650, else UnrecognisedRereadDays.
    int RereadDays = 7;
    std::string PhotoPageUrl; // QUILLMARK_PHOTO_PAGE_URL, ends with "/": the root of the report's photo links
    std::string PictureUrl;   // QUILLMARK_PICTURE_URL, ends with "/": the root of a single photo's picture
};

// RereadDays when QUILLMARK_REREAD_DAYS is not a whole number of days from 0 to 3650.
inline constexpr int UnrecognisedRereadDays = -1;

Settings ReadSettingsFromEnvironment();

} // namespace base
