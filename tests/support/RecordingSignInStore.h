#pragma once
// A sign-in store for logic tests: holds the tokens in memory and counts what the run did.
#include <functional>
#include <string>

#include "scan/SignInStore.h"

class RecordingSignInStore : public scan::SignInStore {
public:
    std::string Frob;
    flickr::OAuthToken OAuth;
    bool Writes = false;
    int Saves = 0;
    int Forgets = 0; // OAuth tokens forgotten
    std::function<void()> OnSave;

    std::string FrobToken() const override { return Frob; }
    flickr::OAuthToken OAuthAccessToken() const override { return OAuth; }
    void KeepFrobToken(const std::string& token) override { Frob = token; }
    void KeepOAuthToken(const flickr::OAuthToken& token) override
    {
        OAuth = token;
        Writes = false;
    }
    void KeepOAuthWriteToken(const flickr::OAuthToken& token) override
    {
        OAuth = token;
        Writes = true;
    }
    bool OAuthTokenWrites() const override { return Writes; }
    void Save() override
    {
        ++Saves;
        if (OnSave)
            OnSave();
    }
    void ForgetOAuthToken() override
    {
        OAuth = {};
        Writes = false;
        ++Forgets;
    }
};
