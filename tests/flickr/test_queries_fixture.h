#pragma once
// A stand-in service with the authorisation and the album installed, a client pointing at it,
// and the sleep seam recording instead of sleeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flickr/FlickrClient.h"
#include "flickr/PauseGenerator.h"
#include "base/Sleep.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"

inline const std::string Key = "0123456789abcdef0123456789abcdef";
inline const std::string Secret = "fedcba9876543210";
inline const std::string UserId = "12345678@N00";

class StandInTest : public testing::Test {
protected:
    explicit StandInTest(standin::StandInUser user = {}, int photoCount = 250)
        : m_auth(std::make_shared<standin::StandInAuth>(Key, Secret, std::move(user))),
          m_album(std::make_shared<standin::StandInAlbum>(UserId, photoCount))
    {
    }

    void SetUp() override
    {
        standin::InstallAuth(m_service, m_auth);
        standin::InstallAlbum(m_service, m_album, m_auth);
    }

    // The calls of the REST endpoint, without the login page's requests.
    std::vector<standin::StandInRequest> RestCalls() const { return m_service.RequestsTo("/services/rest/"); }
    standin::StandInRequest LastCall() const
    {
        const auto calls = RestCalls();
        return calls.empty() ? standin::StandInRequest{} : calls.back();
    }

    std::shared_ptr<standin::StandInAuth> m_auth;
    std::shared_ptr<standin::StandInAlbum> m_album;
    standin::StandInService m_service;
    flickr::FlickrClient m_flickr{Key, Secret, m_service.BaseUrl()};
    std::vector<std::string> m_log; // sleeps, and whatever a test adds, in order
    const base::SeamOverride<uint32_t> m_pausesFromStart{flickr::PauseGeneratorSeam(), flickr::PauseGeneratorStart};
    const base::SeamOverride<base::SleepFunction> m_sleeps{base::SleepSeam(), [this](unsigned ms) {
                                                               m_log.push_back("sleep " + std::to_string(ms));
                                                           }};
};
