#pragma once
// The nonce and the timestamp of OAuth requests: a cryptographic random source and the clock
// (base::UnixSeconds, replaced by base::SetClock), so tests can sign with known values.
#include <cstdint>
#include <functional>
#include <string>

namespace flickr {

// 32 lower-case hex digits from the cryptographic random source; raises base::Error when it
// has none to give.
std::string OAuthNonce();
// Whole seconds since 1970-01-01 00:00 UTC, from base::UnixSeconds.
int64_t OAuthTimestamp();

using OAuthNonceSource = std::function<std::string()>;
// Replaces the nonce's source; an empty function restores the real one. Returns the previous one.
OAuthNonceSource SetOAuthNonceSource(OAuthNonceSource source);

} // namespace flickr
