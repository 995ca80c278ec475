#include "flickr/Auth.h"

#include "flickr/ApiSignature.h"
#include "flickr/FlattenXmlResponse.h"
#include "flickr/Flickr.h"

namespace flickr {

TAuth::TAuth(TFlickrEx& owner) : TRESTApi(owner, 1)
{
    ErrorClass = TFlickrErrorClass::Of<EFlickrAuthError>();
}

std::string TAuth::GetFrob()
{
    Params.Clear();
    return ReadFrob(SignedCall("flickr.auth.getFrob"));
}

std::string TAuth::ReadFrob(const std::string& response)
{
    TRESTApi::CheckResponse(response);
    Frob = FlattenXmlResponse(response).Values("frob");
    return Frob;
}

std::string TAuth::GetToken(const std::string& frob)
{
    return CheckedTokenCall("flickr.auth.getToken", "frob", frob);
}

std::string TAuth::CheckToken(const std::string& token)
{
    return CheckedTokenCall("flickr.auth.checkToken", "auth_token", token);
}

std::string TAuth::CheckedTokenCall(const std::string& method, const std::string& name, const std::string& value)
{
    Params.Clear();
    Params.SetParam(name, pmAlways, value);
    const std::string reply = SignedCall(method);
    CheckResponse(reply);
    return reply;
}

std::string TAuth::LoginUrl(const std::string& perms, const std::string& frob) const
{
    TWebParams login;
    login.SetParam("api_key", pmAlways, Owner.ApiKey);
    login.SetParam("frob", pmAlways, frob);
    if (Owner.Service().ServiceIndex == 0) {
        login.SetParam("perms", pmAlways, perms);
        login.SetParam("api_sig", pmAlways, ApiSignature(login, Owner.SharedSecret));
    }
    return Owner.Service().EndpointUrl(ekAuth) + "?" + login.QueryString();
}

void TAuth::CheckResponse(const std::string& response)
{
    TRESTApi::CheckResponse(response);
    const rtl::TStringList reply = FlattenXmlResponse(response);
    Owner.AuthToken = reply.Values("token");
    Owner.Perms = reply.Values("perms");
    TBasicUser& user = Owner.User();
    user.Nsid = reply.Values("nsid");
    user.UserName = reply.Values("username");
    user.FullName = reply.Values("fullname");
}

} // namespace flickr
