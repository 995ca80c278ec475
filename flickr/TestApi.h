#pragma once
// The service's test methods: their login call tells whether the service accepts the run's token.
#include <string>

#include "flickr/MethodFamily.h"

namespace flickr {

// Failures raise FlickrAuthError naming "TestApi": a refused login is a refused token.
class TestApi : public MethodFamily {
public:
    explicit TestApi(FlickrClient& client);

    // flickr.test.login, signed whenever the client holds a token; checked; returns the whole reply.
    std::string Login();
};

} // namespace flickr
