#include "flickr/TestApi.h"

namespace flickr {

TestApi::TestApi(FlickrClient& client) : MethodFamily(client, Signing::Always, "TestApi")
{
}

std::string TestApi::Login()
{
    const std::string reply = Call("flickr.test.login");
    CheckResponse(reply);
    return reply;
}

} // namespace flickr
