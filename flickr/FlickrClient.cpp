#include "flickr/FlickrClient.h"

#include "flickr/AuthApi.h"
#include "flickr/PhotosApi.h"
#include "flickr/TestApi.h"

namespace flickr {

FlickrClient::FlickrClient(std::string key, std::string secret, std::string serviceBaseUrl)
    : m_apiKey(std::move(key)),
      m_sharedSecret(std::move(secret)),
      m_serviceBaseUrl(std::move(serviceBaseUrl)),
      m_auth(std::make_unique<AuthApi>(*this)),
      m_photos(std::make_unique<PhotosApi>(*this)),
      m_test(std::make_unique<TestApi>(*this))
{
}

FlickrClient::~FlickrClient() = default;

} // namespace flickr
