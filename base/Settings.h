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
    // QUILLMARK_AUTH, "oauth" or "frob". OAuth whenever QUILLMARK_SERVICE_URL is on a flickr.com
    // host (Flickr serves no other sign-in). Unset or empty otherwise: the frob exchange for a
    // service of one's own (so also for settings made in code, which name one).
    SignInMethod SignIn = SignInMethod::Frob;
    std::string OAuthBaseUrl; // QUILLMARK_OAUTH_URL, ends with "/"
    // QUILLMARK_REREAD_DAYS: a photo kept in the store is read again when it was read this many
    // days ago, changed or not; whole days from 0 (always) to 3650, else UnrecognisedRereadDays.
    // Ten years unless set, in effect never: the listing's last updates and the album's recent
    // changes tell every photo a comment reached, so a read by age only spends the key's calls.
    int RereadDays = 3650;
    std::string PhotoPageUrl; // QUILLMARK_PHOTO_PAGE_URL, ends with "/": the root of the report's photo links
    std::string PictureUrl;   // QUILLMARK_PICTURE_URL, ends with "/": the root of a single photo's picture
};

// RereadDays when QUILLMARK_REREAD_DAYS is not a whole number of days from 0 to 3650.
inline constexpr int UnrecognisedRereadDays = -1;

Settings ReadSettingsFromEnvironment();

// Whether an address's host is flickr.com or one of its subdomains, whatever its scheme.
bool IsFlickrAddress(const std::string& address);

// The variable (QUILLMARK_SERVICE_URL or QUILLMARK_OAUTH_URL) whose address is plain http:// on a
// flickr.com host, which Flickr does not answer; "" when there is none.
std::string PlainHttpFlickrSetting(const Settings& settings);

} // namespace base
