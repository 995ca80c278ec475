#pragma once
// A sign-in store for logic tests: holds the tokens in memory and counts what the run did.
#include <functional>
#include <string>

#include "scan/SignInStore.h"

class RecordingSignInStore : public scan::SignInStore {
public:
    std::string FrobToken;
    flickr::OAuthToken OAuth;
    int Saves = 0;    // tokens saved, of either kind
    int Forgets = 0;  // OAuth tokens forgotten
    std::function<void()> OnSave;

    std::string SavedFrobToken() const override { return FrobToken; }
    flickr::OAuthToken SavedOAuthToken() const override { return OAuth; }
    void SaveFrobToken(const std::string& token) override
    {
        FrobToken = token;
        Saved();
    }
    void SaveOAuthToken(const flickr::OAuthToken& token) override
    {
        OAuth = token;
        Saved();
    }
    void ForgetOAuthToken() override
    {
        OAuth = {};
        ++Forgets;
    }

private:
    void Saved()
    {
        ++Saves;
        if (OnSave)
            OnSave();
    }
};
