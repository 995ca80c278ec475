#pragma once
// What the service says about an OAuth-signed request it refused.
#include <exception>
#include <string>

#include "net/Http.h"

namespace flickr {

// The oauth_problem a refused request's reply names (its body's form field), as printable ASCII
// of at most 64 characters; "" when it names none. Nothing else of the body: the service may
// echo the request, token included, beside it (debug_sbs).
std::string OAuthProblemOf(const net::HttpError& error);

// Whether an error of a call signed with the user's token says the token itself is no good, so
// a new sign-in is needed: the service's error 98 (invalid token) or 99 (no read permission), or
// a 401 whose problem is token_rejected, token_revoked, token_expired or permission_denied.
// Anything else (a wrong clock, a busy or unreachable service) says nothing about the token.
bool SaysTokenIsNoGood(const std::exception& error);

} // namespace flickr
