#pragma once
// The client facade: what every call needs (key, secret, service, token) and the API groups.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flickr/WebService.h"

namespace flickr {

class ApiGroup;
class AuthApi;
class PhotosApi;
class TestApi;

// The authorised user.
class FlickrUser {
public:

    std::string Nsid;
    std::string UserName;
    std::string FullName;
};

class FlickrConnection {
public:
    // services: where each service index points.
    FlickrConnection(std::string key, std::string secret, uint8_t serviceIndex, const ServiceTable& services);
    ~FlickrConnection();

    // Both made with the facade and freed with it.
    WebService& Service() { return *m_service; }
    FlickrUser& User() { return *m_user; }

    std::string ApiKey;       // 32 lower-case hex characters
    std::string SharedSecret; // 16 lower-case hex characters
    std::string AuthToken;    // empty until the authorisation stores one
    std::string Perms;        // the permission that came with the token
    // An OAuth access token and its secret: while set, signed calls are signed with OAuth instead
    // of api_sig and carry no auth_token.
    std::string OAuthToken;
    std::string OAuthTokenSecret;

private:
    std::unique_ptr<WebService> m_service;
    std::unique_ptr<FlickrUser> m_user;
};

class FlickrClient : public FlickrConnection {
public:
    // Every group slot empty, then SetSigned(false).
    FlickrClient(std::string key, std::string secret, uint8_t serviceIndex, const ServiceTable& services);
    ~FlickrClient();

    // Whether the photo groups sign their calls. Every group made so far gets the flag, the
    // authorisation group apart (it always signs); groups made later start with it.
    void SetSigned(bool value);

    bool SignAll = false;

    // The accessors of the API groups (Auth(), Photos()...) go here: each makes its group on the
    // first request, hands it to AdoptGroup and keeps the reference it returns.

    // The authorisation group, always signed.
    AuthApi& Auth();
    // The photos group, made signed when SignAll is set at the first request.
    PhotosApi& Photos();
    // The test group, whose login call tells whether the service accepts the OAuth token.
    TestApi& Test();

    // Keeps a newly made group until the facade goes; returns it.
    template <class G>
    G& AdoptGroup(std::unique_ptr<G> group)
    {
        G& adopted = *group;
        m_groups.push_back(std::move(group));
        return adopted;
    }

private:
    std::vector<std::unique_ptr<ApiGroup>> m_groups; // in the order they were made
    AuthApi* m_auth = nullptr;
    PhotosApi* m_photos = nullptr;
    TestApi* m_test = nullptr;
};

} // namespace flickr
