#include "flickr/OAuthSignature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

#include "base/CaseFold.h"
#include "base/Errors.h"

namespace flickr {

namespace {

// Servers sign what they were asked for after normalising it, so the client must do the same.
std::string NormalisedAddress(std::string_view address)
{
    address = address.substr(0, address.find_first_of("?#"));
    std::string result;
    const size_t schemeEnd = address.find("://");
    std::string scheme;
    if (schemeEnd != std::string_view::npos) {
        for (const char c : address.substr(0, schemeEnd))
            scheme += base::FoldCase(c);
        address.remove_prefix(schemeEnd + 3);
        result = scheme + "://";
    }
    const size_t pathStart = address.find('/');
    std::string authority;
    for (const char c : address.substr(0, pathStart))
        authority += base::FoldCase(c);
    if ((scheme == "http" && authority.ends_with(":80")) || (scheme == "https" && authority.ends_with(":443")))
        authority.erase(authority.rfind(':'));
    result += authority;
    result += pathStart == std::string_view::npos ? std::string_view("/") : address.substr(pathStart);
    return result;
}

std::string Base64(const unsigned char* bytes, size_t size)
{
    std::string text(4 * ((size + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
    text.resize(static_cast<size_t>(std::max(written, 0)));
    return text;
}

} // namespace

std::string OAuthEncode(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            result += c;
        } else {
            result += '%';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        }
    }
    return result;
}

std::string OAuthBaseString(std::string_view verb, std::string_view address, const OAuthParameters& parameters)
{
    OAuthParameters encoded;
    for (const auto& [name, value] : parameters)
        encoded.emplace_back(OAuthEncode(name), OAuthEncode(value));
    std::sort(encoded.begin(), encoded.end());

    std::string normalised;
    for (const auto& [name, value] : encoded)
        normalised += (normalised.empty() ? "" : "&") + name + "=" + value;

    return std::string(verb) + "&" + OAuthEncode(NormalisedAddress(address)) + "&" + OAuthEncode(normalised);
}

std::string OAuthSignature(std::string_view baseString, std::string_view consumerSecret, std::string_view tokenSecret)
{
    const std::string key = OAuthEncode(consumerSecret) + "&" + OAuthEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(baseString.data()), baseString.size(), digest, &length))
        throw base::Error("The HMAC-SHA1 signature is not available");
    return Base64(digest, length);
}

} // namespace flickr
