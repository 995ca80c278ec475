#include "flickr/RESTApi.h"

#include <initializer_list>

#include "flickr/ApiSignature.h"
#include "flickr/FlattenXmlResponse.h"
#include "flickr/Flickr.h"
#include "flickr/PauseGenerator.h"
#include "flickr/rfNetHlp.h"
#include "rtl/IntConvert.h"
#include "rtl/Sleep.h"
#include "rtl/Translation.h"

namespace flickr {

namespace {

// Fills each "%s" of format in turn. Not printf: the reply may hold NUL bytes and "%" signs, and
// a translated format must not be able to read arguments that are not there.
std::string FillIn(const std::string& format, std::initializer_list<std::string> values)
{
    std::string result;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace

TRESTApi::TRESTApi(TFlickrEx& owner, int signFlag) : Signed(signFlag == 1), Owner(owner) {}

std::string TRESTApi::Execute(const std::string& method, bool call)
{
    return call ? Call(method) : SignedCall(method);
}

std::string TRESTApi::SignedCall(const std::string& method)
{
    PutMethodAndKey(method);
    if (!IsAuthorisationGroup())
        Params.SetParam("auth_token", pmAlways, Owner.AuthToken);
    if (Owner.Service().ServiceIndex == 0)
        Params.SetParam("api_sig", pmAlways, ApiSignature(Params, Owner.SharedSecret));
    return Send();
}

std::string TRESTApi::Call(const std::string& method)
{
    if (Signed)
        return SignedCall(method);
    PutMethodAndKey(method);
    return Send();
}

void TRESTApi::CheckResponse(const std::string& response)
{
    const rtl::TStringList reply = FlattenXmlResponse(response);
    const std::string status = reply.Values("rsp.stat");
    if (status == "fail") {
        const std::string code = reply.Values("err.code");
        const std::string message =
            FillIn("Flickr call error in %s:\n%s - %s", {ClassName(), code, reply.Values("err.msg")});
        ErrorClass.Raise(message, rtl::StrToInt(code));
    }
    if (status != "ok")
        throw EFlickrBadResponse(FillIn(rtl::_("Unrecognised REST response status\r\n%s"), {response}));
}

void TRESTApi::PutMethodAndKey(const std::string& method)
{
    if (Params.Count() > 0) {
        Params.InsertParam(0, "method", method);
        Params.InsertParam(1, "api_key", Owner.ApiKey);
    } else {
        Params.SetParam("method", pmAlways, method);
        Params.SetParam("api_key", pmAlways, Owner.ApiKey);
    }
}

std::string TRESTApi::Send()
{
    const std::string reply =
        HttpSend(Owner.Service().EndpointUrl(ekRest) + "?" + Params.QueryString(), hvPost);
    LastResponse = reply;
    Pause();
    return reply;
}

void TRESTApi::Pause()
{
    // A negative length would be a wait without end.
    if (PauseTenths <= 0)
        return;
    const uint32_t tenths = RandomPause ? NextPauseDraw(static_cast<uint32_t>(PauseTenths))
                                        : static_cast<uint32_t>(PauseTenths);
    rtl::Sleep(tenths * 100);
}

} // namespace flickr
