#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "flickr/WebParams.h"

using flickr::ParamMode;
using flickr::WebParams;

namespace {

WebParams Params(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    WebParams params;
    for (const auto& [name, value] : entries)
        params.SetParam(name, ParamMode::SendAlways, value);
    return params;
}

} // namespace
TEST(UrlEncode, EncodesEverythingButLettersAndDigits)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"date-posted-asc", "date%2Dposted%2Dasc"},
        {"00000000@N00", "00000000%40N00"},
        {"AZaz09", "AZaz09"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"-._~@=&", "%2D%2E%5F%7E%40%3D%26"},
        {"api_key", "api%5Fkey"},
        {"\x01\x7f\x80\xbf\xff", "%01%7F%80%BF%FF"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flickr::UrlEncode(c.in), c.out) << c.in;
}

TEST(QueryString, KeepsListOrderAndEncodesNamesAndValues)
{
    EXPECT_EQ(WebParams().QueryString(), "");
    EXPECT_EQ(WebParams().Text(), "");

    const WebParams params = Params({{"method", "flickr.photos.search"},
                                     {"api_key", "k"},
                                     {"extras", ""},
                                     {"text", "a b+c=d"},
                                     {"auth_token", "72-x"}});
    EXPECT_EQ(params.QueryString(),
              "method=flickr%2Ephotos%2Esearch&api%5Fkey=k&extras=&text=a+b%2Bc%3Dd&auth%5Ftoken=72%2Dx");
    EXPECT_EQ(params.Text(), "method=flickr.photos.search\r\napi_key=k\r\nextras=\r\ntext=a b+c=d\r\nauth_token=72-x");
}

TEST(SetParam, Modes)
{
    const struct {
        const char* name;
        ParamMode mode;
        const char* value;
        const char* after;
    } cases[] = {
        {"new", ParamMode::SendAlways, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"new", ParamMode::SendAlways, "", "a=1\r\nb=2\r\nc=3\r\nnew="},
        {"b", ParamMode::SendAlways, "9", "a=1\r\nb=9\r\nc=3"},
        {"b", ParamMode::SendAlways, "", "a=1\r\nb=\r\nc=3"},
        {"b", ParamMode::SendIfNotEmpty, "9", "a=1\r\nb=9\r\nc=3"},
        {"new", ParamMode::SendIfNotEmpty, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"b", ParamMode::SendIfNotEmpty, "", "a=1\r\nc=3"},
        {"new", ParamMode::SendIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"B", ParamMode::SendIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"B", ParamMode::SendAlways, "9", "a=1\r\nb=2\r\nc=3\r\nB=9"},
    };
    for (const auto& c : cases) {
        WebParams params = Params({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        params.SetParam(c.name, c.mode, c.value);
        EXPECT_EQ(params.Text(), c.after)
            << c.name << " mode " << static_cast<int>(c.mode) << " value '" << c.value << "'";
    }
}
