#include "standin/StandInOAuth.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "standin/StandInAlbum.h"
#include "standin/StandInService.h"

namespace standin {

namespace {

// The service's own reading of RFC 5849, kept apart from the client's so each checks the other.
std::string Encode(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += digits[c >> 4];
            result += digits[c & 15];
        }
    }
    return result;
}

std::string ExpectedSignature(const StandInRequest& request, const std::string& consumerSecret,
                              const std::string& tokenSecret)
{
    const std::string base = OAuthBaseString(request);
    const std::string key = Encode(consumerSecret) + "&" + Encode(tokenSecret);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(base.data()),
              base.size(), digest, &length))
        throw std::runtime_error("HMAC-SHA1 is not available");
    std::string encoded(4 * ((length + 2) / 3) + 1, '\0');
    encoded.resize(static_cast<size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest, static_cast<int>(length))));
    return encoded;
}

StandInReply FormReply(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + name + "=" + Encode(value);
    StandInReply reply(body);
    reply.ContentType = "text/plain; charset=utf-8";
    return reply;
}

// Texts that stay the same on every run, so the demo and the tests see the same tokens.
std::string Hex16(uint64_t seed)
{
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
    z ^= z >> 29;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int shift = 60; shift >= 0; shift -= 4)
        text += digits[(z >> shift) & 15];
    return text;
}

} // namespace

std::string OAuthBaseString(const StandInRequest& request)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, value] : request.Params.List)
        if (name != "oauth_signature")
            pairs.emplace_back(Encode(name), Encode(value));
    std::sort(pairs.begin(), pairs.end());
    std::string normalised;
    for (const auto& [name, value] : pairs)
        normalised += (normalised.empty() ? "" : "&") + name + "=" + value;
    return request.Verb + "&" + Encode("http://" + request.Host + request.Path) + "&" + Encode(normalised);
}

StandInReply OAuthProblemReply(const std::string& problem, const StandInRequest& request)
{
    // As OAuth providers commonly do, a bad signature comes with the base string the service
    // computed, which carries the request's token.
    std::string body = "oauth_problem=" + problem;
    if (problem == "signature_invalid")
        body += "&debug_sbs=" + OAuthBaseString(request);
    StandInReply reply(body);
    reply.Status = 401;
    reply.ContentType = "text/plain; charset=utf-8";
    return reply;
}

StandInOAuth::StandInOAuth(std::string consumerKey, std::string consumerSecret, StandInUser user)
    : m_consumerKey(std::move(consumerKey)), m_consumerSecret(std::move(consumerSecret)), m_user(std::move(user))
{
}

std::string StandInOAuth::NewAccessToken(const std::string& perms)
{
    const uint64_t number = static_cast<uint64_t>(++m_issued);
    const std::string token = "72157711111" + std::to_string(100000 + number) + "-" + Hex16(number);
    m_accessTokens[token] = Hex16(number + 50000);
    m_accessPerms[token] = perms;
    return token;
}

std::optional<std::string> StandInOAuth::Problem(const StandInRequest& request, const std::string& tokenSecret) const
{
    const StandInParams& params = request.Params;
    if (params.Value("oauth_consumer_key") != m_consumerKey)
        return "consumer_key_unknown";
    if (params.Value("oauth_signature_method") != "HMAC-SHA1")
        return "signature_method_rejected";
    if (params.Has("oauth_version") && params.Value("oauth_version") != "1.0")
        return "version_rejected";
    if (params.Value("oauth_signature") != ExpectedSignature(request, m_consumerSecret, tokenSecret))
        return "signature_invalid";

    std::lock_guard lock(m_mutex);
    const int64_t now =
        m_clock ? m_clock()
                : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    int64_t timestamp = 0;
    try {
        timestamp = std::stoll(params.Value("oauth_timestamp"));
    } catch (const std::exception&) {
        return "timestamp_refused";
    }
    if (timestamp < now - TimestampWindow || timestamp > now + TimestampWindow)
        return "timestamp_refused";
    const std::string nonce = params.Value("oauth_nonce");
    if (nonce.empty() || !m_usedNonces.insert(params.Value("oauth_timestamp") + " " + nonce).second)
        return "nonce_used";
    return std::nullopt;
}

StandInReply StandInOAuth::RequestToken(const StandInRequest& request)
{
    const std::string callback = request.Params.Value("oauth_callback");
    if (callback.empty())
        return OAuthProblemReply("parameter_absent&oauth_parameters_absent=oauth_callback", request);
    if (request.Params.Has("oauth_token"))
        return OAuthProblemReply("token_rejected", request);
    if (const auto problem = Problem(request, ""))
        return OAuthProblemReply(*problem, request);

    std::lock_guard lock(m_mutex);
    const uint64_t number = static_cast<uint64_t>(++m_issued);
    const std::string token = "72157700000" + std::to_string(100000 + number) + "-" + Hex16(number);
    m_requestTokens[token] = {Hex16(number + 50000), callback, "", ""};
    return FormReply({{"oauth_callback_confirmed", "true"},
                      {"oauth_token", token},
                      {"oauth_token_secret", m_requestTokens[token].Secret}});
}

StandInReply StandInOAuth::Authorize(const StandInRequest& request)
{
    const StandInParams& params = request.Params;
    const std::string token = params.Value("oauth_token");
    const std::string perms = params.Value("perms");
    if (perms != "read" && perms != "write" && perms != "delete")
        return StandInReply::Page(400, "Authorisation refused", "<p>Invalid permission</p>\n");

    std::lock_guard lock(m_mutex);
    const auto found = m_requestTokens.find(token);
    if (found == m_requestTokens.end())
        return StandInReply::Page(400, "Authorisation refused", "<p>Invalid token</p>\n");
    RequestTokenState& state = found->second;
    if (params.Value("confirm") != "1") {
        return StandInReply::Page(200, "Authorize the application",
                                  "<p>An application asks for <b>" + perms +
                                      "</b> permission.</p>\n"
                                      "<form method=\"get\" action=\"" +
                                      std::string(RootPath) +
                                      "authorize\">\n"
                                      "<input type=\"hidden\" name=\"oauth_token\" value=\"" +
                                      EscapeXml(token) +
                                      "\">\n"
                                      "<input type=\"hidden\" name=\"perms\" value=\"" +
                                      perms +
                                      "\">\n"
                                      "<input type=\"hidden\" name=\"confirm\" value=\"1\">\n"
                                      "<button type=\"submit\">Authorize</button>\n</form>\n");
    }
    state.Perms = perms;
    if (state.Verifier.empty()) {
        const std::string digits = std::to_string(100000000 + ++m_issued * 48271 % 900000000);
        state.Verifier = digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 3);
    }
    if (state.Callback == "oob")
        return StandInReply::Page(200, "Access granted",
                                  "<p>Type this code into the application:</p>\n<p><code id=\"verifier\">" +
                                      state.Verifier + "</code></p>\n");
    const char joiner = state.Callback.find('?') == std::string::npos ? '?' : '&';
    return StandInReply::Redirect(state.Callback + joiner + "oauth_token=" + Encode(token) +
                                  "&oauth_verifier=" + Encode(state.Verifier));
}

StandInReply StandInOAuth::AccessToken(const StandInRequest& request)
{
    const std::string token = request.Params.Value("oauth_token");
    RequestTokenState state;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_requestTokens.find(token);
        if (found == m_requestTokens.end())
            return OAuthProblemReply("token_rejected", request);
        state = found->second;
    }
    if (const auto problem = Problem(request, state.Secret))
        return OAuthProblemReply(*problem, request);
    if (state.Verifier.empty() || request.Params.Value("oauth_verifier") != state.Verifier)
        return OAuthProblemReply("verifier_invalid", request);

    std::lock_guard lock(m_mutex);
    m_requestTokens.erase(token);
    const std::string access = NewAccessToken(state.Perms);
    return FormReply({{"fullname", m_user.FullName.value_or("")},
                      {"oauth_token", access},
                      {"oauth_token_secret", m_accessTokens[access]},
                      {"user_nsid", m_user.Nsid},
                      {"username", m_user.UserName}});
}

std::optional<StandInReply> StandInOAuth::RejectCall(const StandInRequest& request) const
{
    const StandInParams& params = request.Params;
    if (params.Has("api_key") && params.Value("api_key") != m_consumerKey)
        return StandInService::FailReply(100, "Invalid API Key (Key not found)");
    if (params.Has("api_sig") || params.Has("auth_token"))
        return StandInService::FailReply(96, "Invalid signature (signed twice)");
    std::string secret;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_accessTokens.find(params.Value("oauth_token"));
        if (found == m_accessTokens.end())
            return StandInService::FailReply(98, "Invalid auth token");
        secret = found->second;
    }
    if (const auto problem = Problem(request, secret)) {
        if (*problem == "consumer_key_unknown")
            return StandInService::FailReply(100, "Invalid API Key (Key not found)");
        return OAuthProblemReply(*problem, request);
    }
    return std::nullopt;
}

std::string StandInOAuth::TestLoginReply() const
{
    return OkReply("<user id=\"" + EscapeXml(m_user.Nsid) + "\">\n\t<username>" + EscapeXml(m_user.UserName) +
                   "</username>\n</user>\n");
}

std::string StandInOAuth::PermsOf(const StandInRequest& request) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_accessPerms.find(request.Params.Value("oauth_token"));
    return found == m_accessPerms.end() ? "" : found->second;
}

std::pair<std::string, std::string> StandInOAuth::IssueAccessToken(const std::string& perms)
{
    std::lock_guard lock(m_mutex);
    const std::string access = NewAccessToken(perms);
    return {access, m_accessTokens[access]};
}

void StandInOAuth::Revoke(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    m_accessTokens.erase(token);
    m_accessPerms.erase(token);
}

void StandInOAuth::SetClock(std::function<int64_t()> clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

} // namespace standin
