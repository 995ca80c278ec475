#include "flickr/AuthApi.h"

#include "flickr/ApiSignature.h"
#include "flickr/FlickrClient.h"
#include "net/FlattenXmlResponse.h"

namespace flickr {

AuthApi::AuthApi(FlickrClient& client) : MethodFamily(client, Signing::WithoutToken, "TAuth")
{
}

std::string AuthApi::GetFrob()
{
    const std::string reply = Call("flickr.auth.getFrob");
    CheckResponse(reply);
    return net::FlattenXmlResponse(reply).Values("frob");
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
    Client().UseToken(net::FlattenXmlResponse(reply).Values("token"));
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

} // namespace flickr
