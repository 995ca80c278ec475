#include "flickr/MethodFamily.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/IntConvert.h"
#include "base/Sleep.h"
#include "base/Translation.h"
#include "flickr/ApiSignature.h"
#include "flickr/FlickrClient.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"
#include "flickr/OAuthRequest.h"
#include "flickr/PauseGenerator.h"
#include "flickr/SlowDown.h"
#include "net/Http.h"

namespace flickr {

namespace {

// Each call is followed by a pause of 0 to 0.9 s, in tenths.
constexpr uint32_t PauseTenths = 10;

constexpr const char* BusyMessage =
    "Flickr keeps asking Quillmark to slow down, for longer than the five minutes it waits:\r\n"
    "%s\r\n"
    "Press Start again later.";

bool AsksForFewerCalls(const net::HttpError& error)
{
    return error.Status == 429 || error.Status == 503;
}

// Waits as the service asked, or gives up with answer (what it said) once the waits are used up.
void WaitAsAsked(const FlickrClient& client, SlowDownWaits& waits, int64_t retryAfter, const std::string& answer,
                 int32_t code)
{
    const std::optional<int64_t> seconds = waits.Next(retryAfter);
    if (!seconds)
        throw FlickrBusyError(base::FillIn(base::_(BusyMessage), {answer}), code);
    client.WaitUntil(CallWait::Reason::SlowDown, base::UnixSeconds() + *seconds);
}

} // namespace

MethodFamily::MethodFamily(FlickrClient& client, Signing signing, std::string nameInErrors)
    : m_client(client), m_signing(signing), m_nameInErrors(std::move(nameInErrors))
{
}

std::string MethodFamily::Call(const std::string& method, const WebParams& arguments)
{
    return CallAs(Verb::AsSigned, method, arguments);
}

std::string MethodFamily::CallToChange(const std::string& method, const WebParams& arguments)
{
    return CallAs(Verb::Post, method, arguments);
}

std::string MethodFamily::CallAs(Verb verb, const std::string& method, const WebParams& arguments)
{
    WebParams params;
    params.SetParam("method", ParamMode::SendAlways, method);
    params.SetParam("api_key", ParamMode::SendAlways, m_client.ApiKey());
    for (const auto& [name, value] : arguments.Pairs())
        params.SetParam(name, ParamMode::SendAlways, value);

    for (SlowDownWaits slowDown;;) {
        m_client.TakeCallFromBudget();
        std::string reply;
        try {
            reply = Send(params, verb);
        } catch (const net::HttpError& error) {
            if (!AsksForFewerCalls(error))
                throw;
            WaitAsAsked(m_client, slowDown, error.RetryAfterSeconds, error.Message, 0);
            continue;
        }
        if (const FlickrReply read(reply); read.IsFail() && read.ErrorCode() == "105") {
            WaitAsAsked(m_client, slowDown, 0, FailureText(read), 105);
            continue;
        }
        Pause();
        return reply;
    }
}

bool MethodFamily::SignsCalls() const
{
    if (m_signing == Signing::WithoutToken)
        return true;
    return m_client.HasToken() && (m_signing == Signing::Always || m_client.SignsAllCalls());
}

std::string MethodFamily::Send(WebParams params, Verb verb) const
{
    if (!SignsCalls())
        return net::HttpSend(m_client.RestAddress() + "?" + params.QueryString(), net::HttpVerb::Post);
    const OAuthToken& oauth = m_client.OAuthAccess();
    if (!oauth.Token.empty()) {
        const bool post = verb == Verb::Post;
        return net::HttpSend(OAuthSignedAddress(post ? "POST" : "GET", m_client.RestAddress(), params.Pairs(),
                                                {m_client.ApiKey(), m_client.SharedSecret(), oauth.Token,
                                                 oauth.Secret}),
                             post ? net::HttpVerb::Post : net::HttpVerb::Get);
    }
    if (m_signing != Signing::WithoutToken)
        params.SetParam("auth_token", ParamMode::SendAlways, m_client.Token());
    params.SetParam("api_sig", ParamMode::SendAlways, ApiSignature(params, m_client.SharedSecret()));
    return net::HttpSend(m_client.RestAddress() + "?" + params.QueryString(), net::HttpVerb::Post);
}

std::string MethodFamily::FailureText(const FlickrReply& reply) const
{
    return base::FillIn("Flickr call error in %s:\n%s - %s", {m_nameInErrors, reply.ErrorCode(), reply.ErrorMessage()});
}

void MethodFamily::CheckResponse(const std::string& response) const
{
    const FlickrReply reply(response);
    if (reply.IsFail())
        throw FlickrAuthError(FailureText(reply), base::StrToInt(reply.ErrorCode()));
    if (!reply.IsOk())
        throw FlickrBadResponseError(base::FillIn(base::_("Unrecognised REST response status\r\n%s"), {response}));
}

void MethodFamily::Pause() const
{
    base::Sleep(NextPauseDraw(PauseTenths) * 100);
}

} // namespace flickr
