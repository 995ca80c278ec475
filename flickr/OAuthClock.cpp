#include "flickr/OAuthClock.h"

#include <openssl/rand.h>

#include <chrono>

#include "base/Errors.h"

namespace flickr {

namespace {

OAuthNonceSource& CurrentNonceSource()
{
    static OAuthNonceSource current;
    return current;
}

OAuthClock& CurrentClock()
{
    static OAuthClock current;
    return current;
}

std::string RandomNonce()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw base::Error("No random numbers are available for signing the request");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string nonce;
    for (const unsigned char byte : bytes) {
        nonce += Hex[byte >> 4];
        nonce += Hex[byte & 0x0F];
    }
    return nonce;
}

} // namespace

std::string OAuthNonce()
{
    return CurrentNonceSource() ? CurrentNonceSource()() : RandomNonce();
}

int64_t OAuthTimestamp()
{
    if (CurrentClock())
        return CurrentClock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

OAuthNonceSource SetOAuthNonceSource(OAuthNonceSource source)
{
    OAuthNonceSource previous = std::move(CurrentNonceSource());
    CurrentNonceSource() = std::move(source);
    return previous;
}

OAuthClock SetOAuthClock(OAuthClock clock)
{
    OAuthClock previous = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return previous;
}

} // namespace flickr
