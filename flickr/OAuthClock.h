#pragma once
// The nonce and the timestamp of OAuth requests: a cryptographic random source and the clock
// (base::UnixSeconds, whose seam is base::ClockSeam), so tests can sign with known values.
#include <cstdint>
#include <functional>
#include <string>

#include "base/Seam.h"

namespace flickr {

// 32 lower-case hex digits from the cryptographic random source; raises base::Error when it
// has none to give.
std::string OAuthNonce();
// Whole seconds since 1970-01-01 00:00 UTC, from base::UnixSeconds.
int64_t OAuthTimestamp();

using OAuthNonceSource = std::function<std::string()>;
// Empty: the cryptographic random source.
base::Seam<OAuthNonceSource>& OAuthNonceSeam();

} // namespace flickr
