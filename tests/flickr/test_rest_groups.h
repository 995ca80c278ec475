#pragma once
// API groups for the client's tests: a plain one and one that behaves as the authorisation group.
#include "flickr/Flickr.h"
#include "flickr/RESTApi.h"

class TTestGroup : public flickr::TRESTApi {
public:
    using TRESTApi::TRESTApi;
    std::string ClassName() const override { return "TTestGroup"; }
};

class TTestAuth : public flickr::TRESTApi {
public:
    explicit TTestAuth(flickr::TFlickrEx& owner) : TRESTApi(owner, 1)
    {
        ErrorClass = flickr::TFlickrErrorClass::Of<flickr::EFlickrAuthError>();
    }
    std::string ClassName() const override { return "TAuth"; }
    bool IsAuthorisationGroup() const override { return true; }
};
