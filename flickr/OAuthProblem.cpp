#include "flickr/OAuthProblem.h"

#include <algorithm>

#include "base/FormFields.h"
#include "flickr/FlickrErrors.h"

namespace flickr {

namespace {
constexpr size_t MaxProblemLength = 64;
} // namespace

std::string OAuthProblemOf(const net::HttpError& error)
{
    const auto problem = base::FormValue(base::DecodeFormFields(error.Body), "oauth_problem");
    if (!problem)
        return {};
    std::string shown;
    for (const char c : *problem)
        if (c > 0x20 && c < 0x7F && shown.size() < MaxProblemLength)
            shown += c;
    return shown;
}

bool SaysTokenIsNoGood(const std::exception& error)
{
    if (const auto* refused = dynamic_cast<const FlickrAuthError*>(&error))
        return refused->Code == 98 || refused->Code == 99;
    if (const auto* http = dynamic_cast<const net::HttpError*>(&error)) {
        static const char* const NoGood[] = {"token_rejected", "token_revoked", "token_expired", "permission_denied"};
        const std::string problem = OAuthProblemOf(*http);
        return http->Status == 401 &&
               std::any_of(std::begin(NoGood), std::end(NoGood), [&](const char* name) { return problem == name; });
    }
    return false;
}

} // namespace flickr
