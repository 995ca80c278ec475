#include "flickr/ApiGroup.h"

#include "flickr/ApiSignature.h"
#include "flickr/FlickrClient.h"
#include "flickr/OAuthRequest.h"
#include "net/FlattenXmlResponse.h"
#include "flickr/PauseGenerator.h"
#include "net/Http.h"
#include "base/Format.h"
#include "base/IntConvert.h"
#include "base/Sleep.h"
#include "base/Translation.h"

namespace flickr {

namespace {

constexpr size_t MaxReplyInMessage = 2000;

// A reply's text for a message box: a reply of megabytes would freeze the window that shows it.
std::string ForMessage(const std::string& text)
{
    if (text.size() <= MaxReplyInMessage)
        return text;
    size_t end = MaxReplyInMessage;
    // Not inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "\r\n" + base::_("(the rest of the reply was cut)");
}

} // namespace

ApiGroup::ApiGroup(FlickrClient& owner, int signFlag) : Signed(signFlag == 1), Owner(owner) {}

std::string ApiGroup::SignedCall(const std::string& method)
{
    PutMethodAndKey(method);
    if (!Owner.OAuthToken.empty())
        return Send(OAuthSignedAddress("POST", Owner.Service().EndpointUrl(EndpointKind::Rest), Params.Pairs(),
                                       {Owner.ApiKey, Owner.SharedSecret, Owner.OAuthToken, Owner.OAuthTokenSecret}));
    if (!IsAuthorisationGroup())
        Params.SetParam("auth_token", SendAlways, Owner.AuthToken);
    if (Owner.Service().ServiceIndex == 0)
        Params.SetParam("api_sig", SendAlways, ApiSignature(Params, Owner.SharedSecret));
    return Send(QueryAddress());
}

std::string ApiGroup::Call(const std::string& method)
{
    if (Signed)
        return SignedCall(method);
    PutMethodAndKey(method);
    return Send(QueryAddress());
}

void ApiGroup::CheckResponse(const std::string& response)
{
    const base::StringList reply = net::FlattenXmlResponse(response);
    const std::string status = reply.Values("rsp.stat");
    if (status == "fail") {
        const std::string code = reply.Values("err.code");
        const std::string message =
            base::FillIn("Flickr call error in %s:\n%s - %s", {NameInErrors(), code, ForMessage(reply.Values("err.msg"))});
        ErrorClass.Raise(message, base::StrToInt(code));
    }
    if (status != "ok")
        throw FlickrBadResponseError(base::FillIn(base::_("Unrecognised REST response status\r\n%s"), {ForMessage(response)}));
}

void ApiGroup::PutMethodAndKey(const std::string& method)
{
    if (Params.Count() > 0) {
        Params.InsertParam(0, "method", method);
        Params.InsertParam(1, "api_key", Owner.ApiKey);
    } else {
        Params.SetParam("method", SendAlways, method);
        Params.SetParam("api_key", SendAlways, Owner.ApiKey);
    }
}

std::string ApiGroup::QueryAddress() const
{
    return Owner.Service().EndpointUrl(EndpointKind::Rest) + "?" + Params.QueryString();
}

std::string ApiGroup::Send(const std::string& address)
{
    const std::string reply = net::HttpSend(address, net::HttpVerb::Post);
    LastResponse = reply;
    Pause();
    return reply;
}

void ApiGroup::Pause()
{
    // A negative length would be a wait without end.
    if (PauseTenths <= 0)
        return;
    const uint32_t tenths = RandomPause ? NextPauseDraw(static_cast<uint32_t>(PauseTenths))
                                        : static_cast<uint32_t>(PauseTenths);
    base::Sleep(tenths * 100);
}

} // namespace flickr
