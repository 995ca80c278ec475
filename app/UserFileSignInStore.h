#pragma once
#include <functional>
#include <string>

#include "app/UserSettings.h"
#include "scan/SignInStore.h"

namespace app {

// The sign-in kept in User.dat beside the user id. Saving rewrites the whole file, with the user
// id the window holds at that moment; forgetting the OAuth token takes only its lines out.
class UserFileSignInStore : public scan::SignInStore {
public:
    // path: User.dat; currentUserId: what the window's user id field holds.
    UserFileSignInStore(std::string path, std::function<std::string()> currentUserId);

    // The tokens User.dat held at start-up.
    void Restore(const UserSettings& saved);

    std::string FrobToken() const override { return m_frobToken; }
    flickr::OAuthToken OAuthAccessToken() const override { return m_oauthToken; }
    void KeepFrobToken(const std::string& token) override { m_frobToken = token; }
    void KeepOAuthToken(const flickr::OAuthToken& token) override
    {
        m_oauthToken = token;
        m_oauthWrites = false;
    }
    void KeepOAuthWriteToken(const flickr::OAuthToken& token) override
    {
        m_oauthToken = token;
        m_oauthWrites = true;
    }
    bool OAuthTokenWrites() const override { return m_oauthWrites; }
    void Save() override;
    void ForgetOAuthToken() override;

private:
    std::string m_path;
    std::function<std::string()> m_currentUserId;
    std::string m_frobToken;
    flickr::OAuthToken m_oauthToken;
    bool m_oauthWrites = false;
};

} // namespace app
