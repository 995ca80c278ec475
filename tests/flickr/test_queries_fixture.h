#pragma once
// A stand-in service with the authorisation and the album installed, a facade pointing at it,
// and the sleep seam recording instead of sleeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flickr/Flickr.h"
#include "flickr/PauseGenerator.h"
#include "rtl/Sleep.h"
#include "tools/StandInAlbum.h"
#include "tools/StandInAuth.h"
#include "tools/StandInService.h"

inline const std::string Key = "0123456789abcdef0123456789abcdef";
inline const std::string Secret = "fedcba9876543210";
inline const std::string UserId = "12345678@N00";

class StandInTest : public testing::Test {
protected:
    explicit StandInTest(standin::StandInUser user = {}, int photoCount = 250)
        : Auth(std::make_shared<standin::StandInAuth>(Key, Secret, std::move(user))),
          Album(std::make_shared<standin::StandInAlbum>(UserId, photoCount))
    {
    }

    void SetUp() override
    {
        flickr::ResetPauseGenerator();
        rtl::SetSleepFunction([this](unsigned ms) { Log.push_back("sleep " + std::to_string(ms)); });
        standin::InstallAuth(Service, Auth);
        standin::InstallAlbum(Service, Album, Auth);
    }
    void TearDown() override { rtl::SetSleepFunction(nullptr); }

    // The calls of the REST endpoint, without the login page's requests.
    std::vector<standin::StandInRequest> RestCalls() const
    {
        std::vector<standin::StandInRequest> calls;
        for (const auto& request : Service.Requests())
            if (request.Path == "/services/rest/")
                calls.push_back(request);
        return calls;
    }
    standin::StandInRequest LastCall() const
    {
        const auto calls = RestCalls();
        return calls.empty() ? standin::StandInRequest{} : calls.back();
    }

    std::shared_ptr<standin::StandInAuth> Auth;
    std::shared_ptr<standin::StandInAlbum> Album;
    standin::StandInService Service;
    flickr::TFlickrEx Flickr{Key, Secret, 0, flickr::TServiceTable(Service.BaseUrl())};
    std::vector<std::string> Log;  // sleeps, and whatever a test adds, in order
};
