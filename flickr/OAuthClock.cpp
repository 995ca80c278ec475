#include "flickr/OAuthClock.h"

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/RandomHex.h"

namespace flickr {

namespace {

OAuthNonceSource& CurrentNonceSource()
{
    static OAuthNonceSource current;
    return current;
}

std::string RandomNonce()
{
    if (auto nonce = base::RandomHex(16))
        return *nonce;
    throw base::Error("No random numbers are available for signing the request");
}

} // namespace

std::string OAuthNonce()
{
    return CurrentNonceSource() ? CurrentNonceSource()() : RandomNonce();
}

int64_t OAuthTimestamp()
{
    return base::UnixSeconds();
}

OAuthNonceSource SetOAuthNonceSource(OAuthNonceSource source)
{
    OAuthNonceSource previous = std::move(CurrentNonceSource());
    CurrentNonceSource() = std::move(source);
    return previous;
}

} // namespace flickr
