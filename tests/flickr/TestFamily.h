#pragma once
// A family of REST methods for the client's tests, with the call and the check open to them.
#include "flickr/FlickrClient.h"
#include "flickr/MethodFamily.h"

class TestFamily : public flickr::MethodFamily {
public:
    TestFamily(flickr::FlickrClient& client, Signing signing, std::string nameInErrors = "TTestFamily")
        : MethodFamily(client, signing, std::move(nameInErrors))
    {
    }
    using MethodFamily::Call;
    using MethodFamily::CheckResponse;
};
