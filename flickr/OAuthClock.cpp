#include "flickr/OAuthClock.h"

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/RandomHex.h"

namespace flickr {

namespace {

std::string RandomNonce()
{
    if (auto nonce = base::RandomHex(16))
        return *nonce;
    throw base::Error("No random numbers are available for signing the request");
}

} // namespace

base::Seam<OAuthNonceSource>& OAuthNonceSeam()
{
    static base::Seam<OAuthNonceSource> seam;
    return seam;
}

std::string OAuthNonce()
{
    const OAuthNonceSource source = OAuthNonceSeam().Current();
    return source ? source() : RandomNonce();
}

int64_t OAuthTimestamp()
{
    return base::UnixSeconds();
}

} // namespace flickr
