#include "flickr/TestApi.h"

namespace flickr {

TestApi::TestApi(FlickrClient& owner) : ApiGroup(owner, 1)
{
    ErrorClass = FlickrErrorClass::Of<FlickrAuthError>();
}

std::string TestApi::Login()
{
    Params.Clear();
    const std::string reply = SignedCall("flickr.test.login");
    CheckResponse(reply);
    return reply;
}

} // namespace flickr
