#include "app/UserFileSignInStore.h"

namespace app {

UserFileSignInStore::UserFileSignInStore(std::string path, std::function<std::string()> currentUserId)
    : m_path(std::move(path)), m_currentUserId(std::move(currentUserId))
{
}

void UserFileSignInStore::Restore(const UserSettings& saved)
{
    m_frobToken = saved.Token;
    m_oauthToken = {saved.OAuthToken, saved.OAuthTokenSecret};
    m_oauthWrites = saved.OAuthWrites;
}

void UserFileSignInStore::Save()
{
    WriteUserSettings(m_path, {m_currentUserId(), m_frobToken, m_oauthToken.Token, m_oauthToken.Secret, m_oauthWrites});
}

void UserFileSignInStore::ForgetOAuthToken()
{
    m_oauthToken = {};
    m_oauthWrites = false;
    app::ForgetOAuthToken(m_path);
}

} // namespace app
