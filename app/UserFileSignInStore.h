#pragma once
#include <functional>
#include <string>

#include "app/UserSettings.h"
#include "scan/SignInStore.h"

namespace app {

// The sign-in kept in User.dat beside the user id. Saving a token rewrites the whole file, with
// the user id the window holds at that moment; forgetting the OAuth token takes only its lines out.
class UserFileSignInStore : public scan::SignInStore {
public:
    // path: User.dat; currentUserId: what the window's user id field holds.
    UserFileSignInStore(std::string path, std::function<std::string()> currentUserId);

    // The tokens User.dat held at start-up.
    void Restore(const UserSettings& saved);

    std::string SavedFrobToken() const override { return m_frobToken; }
    flickr::OAuthToken SavedOAuthToken() const override { return m_oauthToken; }
    void SaveFrobToken(const std::string& token) override;
    void SaveOAuthToken(const flickr::OAuthToken& token) override;
    void ForgetOAuthToken() override;

private:
    void Write() const;

    std::string m_path;
    std::function<std::string()> m_currentUserId;
    std::string m_frobToken;
    flickr::OAuthToken m_oauthToken;
};

} // namespace app
