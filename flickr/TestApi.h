#pragma once
// The service's test group: its login call tells whether the service accepts the run's token.
#include <string>

#include "flickr/ApiGroup.h"

namespace flickr {

// Failures raise FlickrAuthError: a refused login is a refused token.
class TestApi : public ApiGroup {
public:
    explicit TestApi(FlickrClient& owner);
    std::string NameInErrors() const override { return "TestApi"; }

    // flickr.test.login, always signed; checked; returns the whole reply.
    std::string Login();
};

} // namespace flickr
