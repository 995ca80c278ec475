#include "flickr/AuthApi.h"

#include "flickr/ApiSignature.h"
#include "flickr/FlickrClient.h"
#include "flickr/FlickrReply.h"

namespace flickr {

AuthApi::AuthApi(FlickrClient& client) : MethodFamily(client, Signing::WithoutToken, "TAuth")
{
}

std::string AuthApi::GetFrob()
{
    const std::string reply = Call("flickr.auth.getFrob");
    CheckResponse(reply);
    const FlickrReply read(reply, FlickrReply::Reading::Resolved);
    return read.Payload().Name == "frob" ? read.ElementText(read.Payload()) : "";
}

std::string AuthApi::GetToken(const std::string& frob)
{
    return TokenCall("flickr.auth.getToken", "frob", frob);
}

std::string AuthApi::CheckToken(const std::string& token)
{
    return TokenCall("flickr.auth.checkToken", "auth_token", token);
}

std::string AuthApi::TokenCall(const std::string& method, const std::string& name, const std::string& value)
{
    WebParams arguments;
    arguments.SetParam(name, ParamMode::SendAlways, value);
    const std::string reply = Call(method, arguments);
    CheckResponse(reply);
    Client().UseToken(TokenOf(reply));
    return reply;
}

std::string AuthApi::LoginUrl(const std::string& perms, const std::string& frob) const
{
    WebParams login;
    login.SetParam("api_key", ParamMode::SendAlways, Client().ApiKey());
    login.SetParam("frob", ParamMode::SendAlways, frob);
    login.SetParam("perms", ParamMode::SendAlways, perms);
    login.SetParam("api_sig", ParamMode::SendAlways, ApiSignature(login, Client().SharedSecret()));
    return Client().LoginPageAddress() + "?" + login.QueryString();
}

std::string TokenOf(const std::string& reply)
{
    const FlickrReply read(reply, FlickrReply::Reading::Resolved);
    const net::XmlElement* token = read.Payload().Child("token");
    return token ? read.ElementText(*token) : "";
}

} // namespace flickr
