// OAuth 1.0a signatures against published test vectors: RFC 5849's examples and a worked example
// of the photo service's request_token call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/Clock.h"
#include "flickr/OAuthClock.h"
#include "flickr/OAuthRequest.h"
#include "flickr/OAuthSignature.h"

using namespace flickr;

namespace {

// Holds one vector for PublishedVectors, which builds a base string from Verb, Address and
// Parameters and then signs that string with the two secrets. The remaining tests take the parts
// around it: the percent encoding, the complete signed address, and the nonce and timestamp that
// go into it.
struct SignatureCase {
    const char* Source;
    const char* Verb;
    const char* Address;
    // Names and values in decoded form. A query in Address has to be listed here again, as the
    // base string drops it from the address: "c%40=" there is {"c@", ""} here.
    OAuthParameters Parameters;
    const char* ConsumerSecret;
    // Empty while there is no token. OAuth 1.0 still keeps the "&" after the consumer secret in
    // the signing key.
    const char* TokenSecret;
    const char* BaseString; // "" when the source publishes none
    const char* Signature;  // "" when the source publishes none
};

// Not in name order: the nonce stands first here, while the base string starts with
// oauth_callback. Sorting is up to OAuthBaseString.
const OAuthParameters WorkedRequestToken = {
    {"oauth_nonce", "C2F26CD5C075BA9050AD8EE90644CF29"},
    {"oauth_timestamp", "1316657628"},
    {"oauth_consumer_key", "768fe946d252b119746fda82e1599980"},
    {"oauth_signature_method", "HMAC-SHA1"},
    {"oauth_version", "1.0"},
    {"oauth_callback", "http://www.wackylabs.net/oauth/test"},
};
// Values are encoded twice, once as parameters and once with the whole parameter string. The ":"
// of the callback becomes %3A and then %253A, while the "=" and "&" that join the parameters are
// encoded once, to %3D and %26.
const char* const WorkedBaseString =
    "GET&http%3A%2F%2Fwww.flickr.com%2Fservices%2Foauth%2Frequest_token&oauth_callback%3Dhttp%253A%252F%252F"
    "www.wackylabs.net%252Foauth%252Ftest%26oauth_consumer_key%3D768fe946d252b119746fda82e1599980%26oauth_nonce%3D"
    "C2F26CD5C075BA9050AD8EE90644CF29%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1316657628%26"
    "oauth_version%3D1.0";

// The two worked rows differ only in the token secret. They share one base string and still have
// different signatures, because the secret enters the signing key and not the text that is signed.
const SignatureCase SignatureCases[] = {
    {"RFC 5849 1.2, temporary credentials",
     "POST",
     "https://photos.example.net/initiate",
     {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131200"},
      {"oauth_nonce", "wIjqoS"},
      {"oauth_callback", "http://printer.example.com/ready"}},
     "kd94hf93k423kf44",
     "",
     "",
     "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
    {"RFC 5849 1.2, protected resource",
     "GET",
     "http://photos.example.net/photos",
     {{"file", "vacation.jpg"},
      {"size", "original"},
      {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
      {"oauth_token", "nnpp935s01sl7vtp"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131202"},
      {"oauth_nonce", "chapoH"}},
     "kd94hf93k423kf44",
     "pfkkdhi9sl3r4s00",
     "",
     "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
    // Repeated names sort by value; the address is normalised and loses its query.
    {"RFC 5849 3.4.1.1",
     "POST",
     "HTTP://Example.COM:80/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b",
     {{"b5", "=%3D"},
      {"a3", "a"},
      {"c@", ""},
      {"a2", "r b"},
      {"oauth_consumer_key", "9djdj82h48djs9d2"},
      {"oauth_token", "kkg2d1bg8f75shh5"},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", "137131201"},
      {"oauth_nonce", "7d8f3e4a"},
      {"c2", ""},
      {"a3", "2 q"}},
     "",
     "",
     "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540%3D%26"
     "c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1%26"
     "oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5",
     ""},
    // https leaves out its own default port, and only its own.
    {"https on port 443",
     "GET",
     "HTTPS://API.Flickr.com:443/services/rest",
     {{"a", "1"}},
     "",
     "",
     "GET&https%3A%2F%2Fapi.flickr.com%2Fservices%2Frest&a%3D1",
     ""},
    {"https on port 80",
     "GET",
     "https://api.flickr.com:80/services/rest",
     {{"a", "1"}},
     "",
     "",
     "GET&https%3A%2F%2Fapi.flickr.com%3A80%2Fservices%2Frest&a%3D1",
     ""},
    {"worked request_token example, no token secret", "GET", "http://www.flickr.com/services/oauth/request_token",
     WorkedRequestToken, "1a394b54128e57c5", "", WorkedBaseString, "0fhNGlzpFNAsTme/hDfUb5HPB5U="},
    {"worked request_token example, with a token secret", "GET", "http://www.flickr.com/services/oauth/request_token",
     WorkedRequestToken, "1a394b54128e57c5", "token12345secret", WorkedBaseString, "dXgihVihRRMohB5oqDnlEct2GSA="},
};

TEST(OAuthSignature, PublishedVectors)
{
    for (const SignatureCase& c : SignatureCases) {
        // Built for each row, even one without a published base string. There the signature is the
        // only check, and a wrong base string shows up as a wrong signature.
        const std::string base = OAuthBaseString(c.Verb, c.Address, c.Parameters);
        if (*c.BaseString) {
            EXPECT_EQ(base, c.BaseString) << c.Source;
        }
        if (*c.Signature) {
            EXPECT_EQ(OAuthSignature(base, c.ConsumerSecret, c.TokenSecret), c.Signature) << c.Source;
        }
    }
}

TEST(OAuthSignature, PercentEncodingKeepsOnlyUnreserved)
{
    // A space becomes %20, never "+", and a real "+" becomes %2B. Text outside ASCII is encoded
    // byte by byte with uppercase digits, so the two bytes C3 A9 give %C3%A9. Uppercase matters
    // because the encoded text is itself signed.
    const std::pair<const char*, const char*> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"}, {"!*'()", "%21%2A%27%28%29"},      {"a b+c", "a%20b%2Bc"},
        {"100%=&", "100%25%3D%26"},   {"\xC3\xA9/\x7F", "%C3%A9%2F%7F"}, {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(OAuthEncode(text), encoded) << text;
}

TEST(OAuthSignature, AddressCarriesProtocolParamsSignatureLast)
{
    // Nonce and time are both part of the signed text, so both are fixed to the worked example's
    // values. With fresh ones the signature would differ on each run.
    const base::SeamOverride nonce(OAuthNonceSeam(), [] { return std::string("C2F26CD5C075BA9050AD8EE90644CF29"); });
    const base::SeamOverride clock(base::ClockSeam(), [] { return int64_t{1316657628}; });
    // Only the callback is passed in; the other protocol parameters are added by the call. With
    // the token left empty, no oauth_token appears in the address.
    const std::string address = OAuthSignedAddress("GET", "http://www.flickr.com/services/oauth/request_token",
                                                   {{"oauth_callback", "http://www.wackylabs.net/oauth/test"}},
                                                   {"768fe946d252b119746fda82e1599980", "1a394b54128e57c5", "", ""});

    // The signature is the one from the worked row without a token secret, now encoded for a
    // query: its "/" is %2F and its final "=" is %3D.
    EXPECT_EQ(address,
              "http://www.flickr.com/services/oauth/request_token?oauth_callback=http%3A%2F%2Fwww.wackylabs.net%2F"
              "oauth%2Ftest&oauth_consumer_key=768fe946d252b119746fda82e1599980&oauth_nonce="
              "C2F26CD5C075BA9050AD8EE90644CF29&oauth_signature_method=HMAC-SHA1&oauth_timestamp=1316657628&"
              "oauth_version=1.0&oauth_signature=0fhNGlzpFNAsTme%2FhDfUb5HPB5U%3D");
}

TEST(OAuthSignature, NonceIsFreshAndTimestampIsTheClock)
{
    const std::string first = OAuthNonce();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // A second call must differ, since a service may refuse a nonce it has already seen with the
    // same timestamp.
    EXPECT_NE(OAuthNonce(), first);
    const int64_t now = std::time(nullptr);
    // The two clock readings are taken one after the other, so a second may pass between them.
    EXPECT_LE(std::abs(OAuthTimestamp() - now), 2);
}

} // namespace
