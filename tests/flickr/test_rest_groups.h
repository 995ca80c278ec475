#pragma once
// API groups for the client's tests: a plain one and one that behaves as the authorisation group.
#include "flickr/FlickrClient.h"
#include "flickr/ApiGroup.h"

class TestGroup : public flickr::ApiGroup {
public:
    using ApiGroup::ApiGroup;
    std::string NameInErrors() const override { return "TTestGroup"; }
};

class TestAuth : public flickr::ApiGroup {
public:
    explicit TestAuth(flickr::FlickrClient& owner) : ApiGroup(owner, 1)
    {
        ErrorClass = flickr::FlickrErrorClass::Of<flickr::FlickrAuthError>();
    }
    std::string NameInErrors() const override { return "TAuth"; }
    bool IsAuthorisationGroup() const override { return true; }
};
