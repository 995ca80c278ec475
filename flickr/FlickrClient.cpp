#include "flickr/FlickrClient.h"

#include "flickr/AuthApi.h"
#include "flickr/PhotosApi.h"
#include "flickr/TestApi.h"
#include "flickr/ApiGroup.h"

namespace flickr {

FlickrConnection::FlickrConnection(std::string key, std::string secret, uint8_t serviceIndex, const ServiceTable& services)
    : ApiKey(std::move(key)),
      SharedSecret(std::move(secret)),
      m_service(std::make_unique<WebService>(services, serviceIndex)),
      m_user(std::make_unique<FlickrUser>())
{
}

FlickrConnection::~FlickrConnection() = default;

FlickrClient::FlickrClient(std::string key, std::string secret, uint8_t serviceIndex, const ServiceTable& services)
    : FlickrConnection(std::move(key), std::move(secret), serviceIndex, services)
{
    SetSigned(false);
}

FlickrClient::~FlickrClient() = default;

void FlickrClient::SetSigned(bool value)
{
    SignAll = value;
    for (const auto& group : m_groups)
        if (!group->IsAuthorisationGroup())
            group->Signed = value;
}

AuthApi& FlickrClient::Auth()
{
    if (!m_auth)
        m_auth = &AdoptGroup(std::make_unique<AuthApi>(*this));
    return *m_auth;
}

PhotosApi& FlickrClient::Photos()
{
    if (!m_photos)
        m_photos = &AdoptGroup(std::make_unique<PhotosApi>(*this, SignAll ? 1 : 0));
    return *m_photos;
}

TestApi& FlickrClient::Test()
{
    if (!m_test)
        m_test = &AdoptGroup(std::make_unique<TestApi>(*this));
    return *m_test;
}

} // namespace flickr
