#include "flickr/MethodFamily.h"

#include "base/Format.h"
#include "base/IntConvert.h"
#include "base/Sleep.h"
#include "base/Translation.h"
#include "flickr/ApiSignature.h"
#include "flickr/FlickrClient.h"
#include "flickr/FlickrErrors.h"
#include "flickr/OAuthRequest.h"
#include "flickr/PauseGenerator.h"
#include "net/FlattenXmlResponse.h"
#include "net/Http.h"

namespace flickr {

namespace {

// Each call is followed by a pause of 0 to 0.9 s, in tenths.
constexpr uint32_t PauseTenths = 10;

} // namespace

MethodFamily::MethodFamily(FlickrClient& client, Signing signing, std::string nameInErrors)
    : m_client(client), m_signing(signing), m_nameInErrors(std::move(nameInErrors))
{
}

std::string MethodFamily::Call(const std::string& method, const WebParams& arguments)
{
    WebParams params;
    params.SetParam("method", ParamMode::SendAlways, method);
    params.SetParam("api_key", ParamMode::SendAlways, m_client.ApiKey());
    for (const auto& [name, value] : arguments.Pairs())
        params.SetParam(name, ParamMode::SendAlways, value);

    const std::string address =
        SignsCalls() ? SignedAddress(std::move(params)) : m_client.RestAddress() + "?" + params.QueryString();
    const std::string reply = net::HttpSend(address, net::HttpVerb::Post);
    Pause();
    return reply;
}

bool MethodFamily::SignsCalls() const
{
    return m_signing != Signing::WhenClientSignsAll || m_client.SignsAllCalls();
}

std::string MethodFamily::SignedAddress(WebParams params) const
{
    const OAuthToken& oauth = m_client.OAuthAccess();
    if (!oauth.Token.empty())
        return OAuthSignedAddress("POST", m_client.RestAddress(), params.Pairs(),
                                  {m_client.ApiKey(), m_client.SharedSecret(), oauth.Token, oauth.Secret});
    if (m_signing != Signing::WithoutToken)
        params.SetParam("auth_token", ParamMode::SendAlways, m_client.Token());
    params.SetParam("api_sig", ParamMode::SendAlways, ApiSignature(params, m_client.SharedSecret()));
    return m_client.RestAddress() + "?" + params.QueryString();
}

void MethodFamily::CheckResponse(const std::string& response) const
{
    const base::StringList reply = net::FlattenXmlResponse(response);
    const std::string status = reply.Values("rsp.stat");
    if (status == "fail") {
        const std::string code = reply.Values("err.code");
        const std::string message =
            base::FillIn("Flickr call error in %s:\n%s - %s", {m_nameInErrors, code, reply.Values("err.msg")});
        throw FlickrAuthError(message, base::StrToInt(code));
    }
    if (status != "ok")
        throw FlickrBadResponseError(base::FillIn(base::_("Unrecognised REST response status\r\n%s"), {response}));
}

void MethodFamily::Pause() const
{
    base::Sleep(NextPauseDraw(PauseTenths) * 100);
}

} // namespace flickr
