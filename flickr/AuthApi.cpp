#include "flickr/AuthApi.h"

#include "flickr/ApiSignature.h"
#include "net/FlattenXmlResponse.h"
#include "flickr/FlickrClient.h"

namespace flickr {

AuthApi::AuthApi(FlickrClient& owner) : ApiGroup(owner, 1)
{
    ErrorClass = FlickrErrorClass::Of<FlickrAuthError>();
}

std::string AuthApi::GetFrob()
{
    Params.Clear();
    return ReadFrob(SignedCall("flickr.auth.getFrob"));
}

std::string AuthApi::ReadFrob(const std::string& response)
{
    ApiGroup::CheckResponse(response);
    Frob = net::FlattenXmlResponse(response).Values("frob");
    return Frob;
}

std::string AuthApi::GetToken(const std::string& frob)
{
    return CheckedTokenCall("flickr.auth.getToken", "frob", frob);
}

std::string AuthApi::CheckToken(const std::string& token)
{
    return CheckedTokenCall("flickr.auth.checkToken", "auth_token", token);
}

std::string AuthApi::CheckedTokenCall(const std::string& method, const std::string& name, const std::string& value)
{
    Params.Clear();
    Params.SetParam(name, SendAlways, value);
    const std::string reply = SignedCall(method);
    CheckResponse(reply);
    return reply;
}

std::string AuthApi::LoginUrl(const std::string& perms, const std::string& frob) const
{
    WebParams login;
    login.SetParam("api_key", SendAlways, Owner.ApiKey);
    login.SetParam("frob", SendAlways, frob);
    if (Owner.Service().ServiceIndex == 0) {
        login.SetParam("perms", SendAlways, perms);
        login.SetParam("api_sig", SendAlways, ApiSignature(login, Owner.SharedSecret));
    }
    return Owner.Service().EndpointUrl(EndpointKind::Auth) + "?" + login.QueryString();
}

void AuthApi::CheckResponse(const std::string& response)
{
    ApiGroup::CheckResponse(response);
    const base::StringList reply = net::FlattenXmlResponse(response);
    Owner.AuthToken = reply.Values("token");
    Owner.Perms = reply.Values("perms");
    FlickrUser& user = Owner.User();
    user.Nsid = reply.Values("nsid");
    user.UserName = reply.Values("username");
    user.FullName = reply.Values("fullname");
}

} // namespace flickr
