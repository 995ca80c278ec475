/*
 * Checks credentials and runs the frob exchange: GetFrob records an ungranted frob, Login grants
 * it a permission, and GetToken then turns it into a token that RejectCall, CheckToken and PermsOf
 * recognise. Requests with OAuth parameters go to m_oauth, which has the same credentials. m_mutex
 * guards the frobs, the tokens and their shared counter, while the key, secret and user are const
 * and read without it. RejectCall takes the mutex itself, so the other methods call it before
 * locking.
 */
#include "standin/StandInAuth.h"

#include <algorithm>
#include <stdexcept>

#include <openssl/evp.h>

#include "standin/StandInAlbum.h"

namespace standin {

namespace {

// Each byte becomes two lower-case digits, high half first, so 0x0A gives 0a and the text is twice
// as long as the digest. Throws when an OpenSSL step does not return 1; the unique_ptr frees the
// context on that path too.
std::string Md5Hex(const std::string& data)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("MD5 is not available");
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

StandInReply Refused(const std::string& reason)
{
    return StandInReply::Page(400, "Authorisation refused", "<p>" + reason + "</p>\n");
}

} // namespace

// m_oauth is declared last and therefore initialised last, so the other members copy the arguments
// before the moves empty them.
StandInAuth::StandInAuth(std::string apiKey, std::string sharedSecret, StandInUser user)
    : m_apiKey(apiKey),
      m_sharedSecret(sharedSecret),
      m_user(user),
      m_oauth(std::move(apiKey), std::move(sharedSecret), std::move(user))
{
}

std::string StandInAuth::Signature(const StandInParams& params) const
{
    // The service's own rule: secret, then every name and value sorted by name.
    auto sorted = params.List;
    // A signature cannot cover itself, so a call that carries api_sig must yield the same base as
    // the one that was signed.
    std::erase_if(sorted, [](const auto& param) { return param.first == "api_sig"; });
    // Stable, so repeated names keep their order in the call. With secret S, the parameters b=2
    // and a=1 give the base Sa1b2.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string base = m_sharedSecret;
    for (const auto& [name, value] : sorted)
        base += name + value;
    return Md5Hex(base);
}

std::optional<std::string> StandInAuth::RejectCall(const StandInParams& params, bool signatureRequired) const
{
    if (params.Value("api_key") != m_apiKey)
        return StandInService::FailReply(100, "Invalid API Key (Key not found)");
    const std::string token = params.Value("auth_token");
    // Without a signature, a call passes this step just when none is required and it has no token.
    // A signature that is sent gets checked even when it was optional.
    if (!params.Has("api_sig")) {
        if (signatureRequired || !token.empty())
            return StandInService::FailReply(97, "Missing signature");
    } else if (params.Value("api_sig") != Signature(params)) {
        return StandInService::FailReply(96, "Invalid signature");
    }
    // Signature needs no lock, so the mutex is taken just for the token lookup. It is not
    // recursive: calling this method with it held would lock it twice.
    std::lock_guard lock(m_mutex);
    if (!token.empty() && !m_tokens.count(token))
        return StandInService::FailReply(98, "Invalid auth token");
    return std::nullopt;
}

std::optional<StandInReply> StandInAuth::RejectCall(const StandInRequest& request, bool signatureRequired) const
{
    // One parameter with the oauth_ prefix is enough to hand the whole request to the OAuth side;
    // signatureRequired plays no part there.
    for (const auto& param : request.Params.List)
        if (param.first.starts_with("oauth_"))
            return m_oauth.RejectCall(request);
    return RejectCall(request.Params, signatureRequired);
}

std::string StandInAuth::GetFrob(const StandInParams& params)
{
    if (auto rejected = RejectCall(params, true))
        return *rejected;
    std::lock_guard lock(m_mutex);
    // Frobs and tokens draw on one counter, so they do not share a number: if the first frob takes
    // 1, a token issued next takes 2 and contains 100002.
    const long number = ++m_issued;
    const std::string frob =
        "72157600000" + std::to_string(100000 + number) + "-5a1b2c3d4e5f6a7b-" + std::to_string(number);
    m_frobs[frob] = {};
    return OkReply("<frob>" + frob + "</frob>\n");
}

// The caller must hold m_mutex, since this changes m_issued and m_tokens without locking;
// IssueToken and GetToken do so.
std::string StandInAuth::NewToken(const std::string& perms)
{
    const std::string token = "72157611111" + std::to_string(100000 + ++m_issued) + "-0123456789abcdef";
    m_tokens[token] = perms;
    return token;
}

std::string StandInAuth::IssueToken(const std::string& perms)
{
    std::lock_guard lock(m_mutex);
    return NewToken(perms);
}

std::string StandInAuth::PermsOf(const StandInRequest& request) const
{
    if (request.Params.Has("oauth_token"))
        return m_oauth.PermsOf(request);
    std::lock_guard lock(m_mutex);
    const auto found = m_tokens.find(request.Params.Value("auth_token"));
    // The permission is copied while the lock is still held; an unknown token gives an empty
    // string.
    return found == m_tokens.end() ? "" : found->second;
}

std::string StandInAuth::TokenReply(const std::string& token, const std::string& perms) const
{
    std::string user =
        "\t<user nsid=\"" + EscapeXml(m_user.Nsid) + "\" username=\"" + EscapeXml(m_user.UserName) + "\"";
    if (m_user.FullName)
        user += " fullname=\"" + EscapeXml(*m_user.FullName) + "\"";
    return OkReply("<auth>\n\t<token>" + token + "</token>\n\t<perms>" + perms + "</perms>\n" + user +
                   " />\n</auth>\n");
}

std::string StandInAuth::GetToken(const StandInParams& params)
{
    if (auto rejected = RejectCall(params, true))
        return *rejected;
    std::lock_guard lock(m_mutex);
    const auto frob = m_frobs.find(params.Value("frob"));
    // An unknown frob and one not yet granted get the same failure.
    if (frob == m_frobs.end() || frob->second.GrantedPerms.empty())
        return StandInService::FailReply(108, "Invalid frob");
    // The first exchange issues the token; repeating the call with the same frob returns that one
    // again.
    if (frob->second.Token.empty())
        frob->second.Token = NewToken(frob->second.GrantedPerms);
    return TokenReply(frob->second.Token, frob->second.GrantedPerms);
}

std::string StandInAuth::CheckToken(const StandInParams& params)
{
    if (auto rejected = RejectCall(params, true))
        return *rejected;
    std::lock_guard lock(m_mutex);
    const auto known = m_tokens.find(params.Value("auth_token"));
    // RejectCall lets an empty token through, so a call without one is caught here.
    if (known == m_tokens.end())
        return StandInService::FailReply(98, "Invalid auth token");
    return TokenReply(known->first, known->second);
}

StandInReply StandInAuth::Login(const StandInParams& params)
{
    const std::string perms = params.Value("perms");
    if (params.Value("api_key") != m_apiKey)
        return Refused("Invalid API Key");
    // perms is put into the pages below without EscapeXml, so this restriction to three fixed
    // words has to come before them.
    if (perms != "read" && perms != "write" && perms != "delete")
        return Refused("Invalid permission");
    // The signature covers these three parameters alone. The form adds confirm=1 to a request that
    // was signed without it, so including it would make the second request fail.
    StandInParams signedPart;
    for (const auto& param : params.List)
        if (param.first == "api_key" || param.first == "frob" || param.first == "perms")
            signedPart.List.push_back(param);
    if (params.Value("api_sig") != Signature(signedPart))
        return Refused("Invalid signature");

    std::lock_guard lock(m_mutex);
    const auto frob = m_frobs.find(params.Value("frob"));
    if (frob == m_frobs.end())
        return Refused("Invalid frob");
    if (params.Value("confirm") == "1") {
        frob->second.GrantedPerms = perms;
        return StandInReply::Page(200, "Access granted",
                                  "<p>The application may now " + perms +
                                      " your photos. You can close this window.</p>\n");
    }
    std::string form = "<p>An application asks for <b>" + perms +
                       "</b> permission.</p>\n"
                       "<form method=\"get\" action=\"/services/auth/\">\n";
    // The same api_sig is sent along and still matches, because confirm lies outside the signed
    // part.
    for (const char* name : {"api_key", "frob", "perms", "api_sig"})
        form += std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + EscapeXml(params.Value(name)) +
                "\">\n";
    form +=
        "<input type=\"hidden\" name=\"confirm\" value=\"1\">\n<button type=\"submit\">Authorize</button>\n</form>\n";
    return StandInReply::Page(200, "Authorize the application", form);
}

void InstallAuth(StandInService& service, std::shared_ptr<StandInAuth> auth)
{
    service.HandleMethod("flickr.auth.getFrob", [auth](const StandInRequest& r) { return auth->GetFrob(r.Params); });
    service.HandleMethod("flickr.auth.getToken", [auth](const StandInRequest& r) { return auth->GetToken(r.Params); });
    service.HandleMethod("flickr.auth.checkToken",
                         [auth](const StandInRequest& r) { return auth->CheckToken(r.Params); });
    service.HandleGet("/services/auth/", [auth](const StandInRequest& r) { return auth->Login(r.Params); });
    service.HandleMethod("flickr.test.login", [auth](const StandInRequest& r) -> StandInReply {
        if (auto rejected = auth->RejectCall(r, true))
            return *rejected;
        return auth->OAuth().TestLoginReply();
    });
    // The key check before a key is kept: the service's words for a malformed key come first.
    service.HandleMethod("flickr.test.echo", [auth](const StandInRequest& r) -> StandInReply {
        const std::string key = r.Params.Value("api_key");
        if (key.size() != 32 || key.find_first_not_of("0123456789abcdef") != std::string::npos)
            return StandInService::FailReply(100, "Invalid API Key (Key has invalid format)");
        if (auto rejected = auth->RejectCall(r, true))
            return *rejected;
        std::string echoed;
        // Apart from api_sig the parameters return in call order, each name serving as the element
        // name.
        for (const auto& [name, value] : r.Params.List)
            if (name != "api_sig")
                echoed += "<" + name + ">" + EscapeXml(value) + "</" + name + ">\n";
        return OkReply(echoed);
    });
    const std::string root = StandInOAuth::RootPath;
    service.HandleGet(root + "request_token",
                      [auth](const StandInRequest& r) { return auth->OAuth().RequestToken(r); });
    service.HandleGet(root + "authorize", [auth](const StandInRequest& r) { return auth->OAuth().Authorize(r); });
    service.HandleGet(root + "access_token", [auth](const StandInRequest& r) { return auth->OAuth().AccessToken(r); });
}

} // namespace standin
