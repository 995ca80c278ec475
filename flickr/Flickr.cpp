/*
 * Sets up the client facade and makes its API groups at their first request, with FGroups owning
 * each group and a plain pointer kept for later requests.
 */
#include "flickr/Flickr.h"

#include "flickr/Auth.h"
#include "flickr/Photos.h"
#include "flickr/RESTApi.h"

namespace flickr {

TFlickr::TFlickr(std::string key, std::string secret, uint8_t serviceIndex, const TServiceTable& services)
    : ApiKey(std::move(key)),
      SharedSecret(std::move(secret)),
      FService(std::make_unique<TWebService>(services, serviceIndex)),
      FUser(std::make_unique<TBasicUser>())
{
}

TFlickr::~TFlickr() = default;

TFlickrEx::TFlickrEx(std::string key, std::string secret, uint8_t serviceIndex, const TServiceTable& services)
    : TFlickr(std::move(key), std::move(secret), serviceIndex, services)
{
    SetSigned(false);
}

TFlickrEx::~TFlickrEx() = default;

void TFlickrEx::SetSigned(bool value)
{
    // Kept for groups not made yet: Photos reads it when it creates its group, while the loop
    // reaches those that exist.
    SignAll = value;
    for (const auto& group : FGroups)
        if (!group->IsAuthorisationGroup())
            group->Signed = value;
}

TAuth& TFlickrEx::Auth()
{
    if (!FAuth)
        FAuth = &AdoptGroup(std::make_unique<TAuth>(*this));
    return *FAuth;
}

TPhotos& TFlickrEx::Photos()
{
    // The pointer stays valid while FGroups grows, since the vector moves the owning pointers, not
    // the groups.
    if (!FPhotos)
        FPhotos = &AdoptGroup(std::make_unique<TPhotos>(*this, SignAll ? 1 : 0));
    return *FPhotos;
}

} // namespace flickr
