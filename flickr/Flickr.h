#pragma once
// The client facade: what every call needs (key, secret, service, token) and the API groups.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flickr/WebService.h"
#include "rtl/Object.h"

namespace flickr {

class TRESTApi;
class TAuth;
class TPhotos;

// The authorised user.
class TBasicUser : public rtl::TObject {
public:
    std::string ClassName() const override { return "TBasicUser"; }

    std::string Nsid;
    std::string UserName;
    std::string FullName;
};

class TFlickr : public rtl::TObject {
public:
    // services: where each service index points.
    TFlickr(std::string key, std::string secret, uint8_t serviceIndex, const TServiceTable& services);
    ~TFlickr() override;
    std::string ClassName() const override { return "TFlickr"; }

    // Both made with the facade and freed with it.
    TWebService& Service() { return *FService; }
    TBasicUser& User() { return *FUser; }

    std::string ApiKey;       // 32 lower-case hex characters
    std::string SharedSecret; // 16 lower-case hex characters
    std::string AuthToken;    // empty until the authorisation stores one
    std::string Perms;        // the permission that came with the token

private:
    std::unique_ptr<TWebService> FService;
    std::unique_ptr<TBasicUser> FUser;
};

class TFlickrEx : public TFlickr {
public:
    // Every group slot empty, then SetSigned(false).
    TFlickrEx(std::string key, std::string secret, uint8_t serviceIndex, const TServiceTable& services);
    ~TFlickrEx() override;
    std::string ClassName() const override { return "TFlickrEx"; }

    // Whether the photo groups sign their calls. Every group made so far gets the flag, the
    // authorisation group apart (it always signs); groups made later start with it.
    void SetSigned(bool value);

    bool SignAll = false;

    // The accessors of the API groups (Auth(), Photos()...) go here: each makes its group on the
    // first request, hands it to AdoptGroup and keeps the reference it returns.

    // The authorisation group, always signed.
    TAuth& Auth();
    // The photos group, made signed when SignAll is set at the first request.
    TPhotos& Photos();

    // Keeps a newly made group until the facade goes; returns it.
    template <class G>
    G& AdoptGroup(std::unique_ptr<G> group)
    {
        G& adopted = *group;
        FGroups.push_back(std::move(group));
        return adopted;
    }

private:
    std::vector<std::unique_ptr<TRESTApi>> FGroups; // in the order they were made
    TAuth* FAuth = nullptr;
    TPhotos* FPhotos = nullptr;
};

} // namespace flickr
