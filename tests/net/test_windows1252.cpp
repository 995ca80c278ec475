// Cutting text of mixed origin: never inside a UTF-8 character, never more than asked.
#include <gtest/gtest.h>

#include <string>

#include "net/Windows1252.h"

namespace {

TEST(Utf8Prefix, EndsBeforeACharacterTheLimitWouldSplit)
{
    const std::string head(9, 'x');
    const std::string euro = "\xE2\x82\xAC", camera = "\xF0\x9F\x93\xB7";
    const struct {
        const char* Name;
        std::string Text;
        size_t Kept;
    } cases[] = {
        {"shorter than the limit", "abc", 3},
        {"exactly the limit", std::string(10, 'x'), 10},
        {"one byte more", std::string(11, 'x'), 10},
        {"2 bytes across the limit", head + "\xC3\xA9" + "x", 9},
        {"2 bytes ending at the limit", head.substr(1) + "\xC3\xA9" + "x", 10},
        {"3 bytes, the last one past the limit", head.substr(1) + euro + "x", 8},
        {"3 bytes, two past the limit", head + euro, 9},
        {"4 bytes, the last one past the limit", head.substr(2) + camera + "x", 7},
        {"4 bytes ending at the limit", head.substr(3) + camera + "x", 10},
        // Bytes that begin no well-formed sequence are Windows-1252 characters of their own.
        {"Windows-1252 letters", std::string(20, '\xE9'), 10},
        {"a lead byte without its continuation", head + "\xC3" + "x", 10},
        {"continuation bytes without a lead", head + "\x80\x80\x80", 10},
        {"an overlong form", head + "\xC0\xAF", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::Utf8Prefix(c.Text, 10), c.Text.substr(0, c.Kept)) << c.Name;
    EXPECT_EQ(net::Utf8Prefix("\xE2\x82\xAC", 2), "");
}

} // namespace
