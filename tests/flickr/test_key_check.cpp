// The check of a typed key and secret: one signed flickr.test.echo, and the service's own words
// when it refuses the pair.
#include <gtest/gtest.h>

#include <memory>

#include "flickr/KeyCheck.h"
#include "net/Http.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"
#include "tests/support/StandInRun.h"

namespace {

class KeyCheck : public testing::Test {
protected:
    KeyCheck() { standin::InstallAuth(m_service, m_auth); }

    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth =
        std::make_shared<standin::StandInAuth>(StandInApiKey, StandInSharedSecret);
    RecordedSleeps m_sleeps;
};

TEST_F(KeyCheck, AcceptedPairIsOneSignedEchoWithoutToken)
{
    EXPECT_EQ(flickr::RefusalOfKey(StandInApiKey, StandInSharedSecret, m_service.BaseUrl()), std::nullopt);
    const auto echoes = RequestsOf(m_service, "flickr.test.echo");
    // Must hold before echoes[0] is read. The count over all requests below then shows that no
    // other method was called.
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(m_service.Requests().size(), 1u);
    EXPECT_EQ(echoes[0].Params.Value("api_key"), StandInApiKey);
    EXPECT_TRUE(echoes[0].Params.Has("api_sig"));
    EXPECT_FALSE(echoes[0].Params.Has("auth_token"));
}

TEST_F(KeyCheck, RefusalIsInTheServicesWords)
{
    const struct {
        const char* key;
        const char* secret;
        const char* words;
    } cases[] = {
        {"not-a-key", StandInSharedSecret, "Invalid API Key (Key has invalid format)"},
        {"0123456789abcdef0123456789abcdee", StandInSharedSecret, "Invalid API Key (Key not found)"},
        {StandInApiKey, "0000000000000000", "Invalid signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + c.secret);
        EXPECT_EQ(flickr::RefusalOfKey(c.key, c.secret, m_service.BaseUrl()), std::optional<std::string>(c.words));
    }
}

TEST_F(KeyCheck, UnreachableServiceRaises)
{
    // Relies on nothing listening on port 1 of this machine. Raising keeps "no answer" apart from
    // both "accepted" and "refused".
    EXPECT_THROW(flickr::RefusalOfKey(StandInApiKey, StandInSharedSecret, "http://127.0.0.1:1/"), net::HttpError);
}

} // namespace
