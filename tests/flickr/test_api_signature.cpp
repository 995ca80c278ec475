#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flickr/ApiSignature.h"

using flickr::WebParams;

namespace {

const std::string Secret = "0123456789abcdef";

WebParams Params(const std::vector<std::pair<std::string, std::string>>& entries)
{
    WebParams params;
    for (const auto& [name, value] : entries)
        params.SetParam(name, flickr::ParamMode::SendAlways, value);
    return params;
}

} // namespace

// Each digest was computed apart from the program: printf %s '<base>' | md5sum.
TEST(ApiSignature, MatchesIndependentDigests)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> params;
        const char* base;
        const char* digest;
    } cases[] = {
        {{{"method", "flickr.auth.getFrob"}, {"api_key", "0123456789abcdef0123456789abcdef"}},
         "0123456789abcdefapi_key0123456789abcdef0123456789abcdefmethodflickr.auth.getFrob",
         "3d74bc1adc9c7a06ad97b703f6769747"},
        {{{"user_id", "12345678@N00"}, {"tags", "cat"}, {"tag_mode", "all"}},
         "0123456789abcdeftag_modealltagscatuser_id12345678@N00",
         "207ed4e600eabadcf2e4e28bde4d0a9b"},
        {{{"q", "a=b c+d"}, {"method", "flickr.photos.search"}, {"extras", ""}, {"auth_token", "tok-1"}},
         "0123456789abcdefauth_tokentok-1extrasmethodflickr.photos.searchqab c+d",
         "0296586891cf5913a26cc5615d311e9d"},
        {{{"Zeta", "1"}, {"alpha", "2"}}, "0123456789abcdefalpha2Zeta1", "03a7265d7a7b03b447c447ca3cbad03f"},
        {{}, "0123456789abcdef", "4032af8d61035123906e58e067140cc5"},
        // A line break inside a value starts a line of its own, whatever its kind.
        {{{"b", "1\r\na=0\n\rc=2\r"}}, "0123456789abcdefa0b1c2", "afdceac1e428f130c302ce2f52f56830"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flickr::ApiSignature(Params(c.params), Secret), c.digest) << c.base;
}

TEST(ApiSignature, EqualSignIsDroppedFromTheSecretToo)
{
    // The base is the same as for "0123456789abcdef" alone.
    EXPECT_EQ(flickr::ApiSignature(WebParams(), "0123456789=abcdef="), "4032af8d61035123906e58e067140cc5");
    EXPECT_EQ(flickr::ApiSignature(WebParams(), ""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ApiSignature, IgnoresInsertionOrderLeavesListAlone)
{
    const WebParams forward = Params({{"a_b", "1"}, {"ab", "2"}, {"method", "m"}, {"api_key", "k"}});
    const WebParams backward = Params({{"api_key", "k"}, {"method", "m"}, {"ab", "2"}, {"a_b", "1"}});
    const std::string before = backward.Text();
    const std::string signature = flickr::ApiSignature(forward, Secret);
    EXPECT_EQ(flickr::ApiSignature(backward, Secret), signature);
    EXPECT_EQ(backward.Text(), before);
    ASSERT_EQ(signature.size(), 32u);
    EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
}
