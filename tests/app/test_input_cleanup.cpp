#include <gtest/gtest.h>

#include "app/InputCleanup.h"

namespace {

struct Case {
    const char* Input;
    const char* Expected;
};

TEST(CleanUserId, KeepsOnlyDigitsAtAndN)
{
    const Case cases[] = {
        {"12345678@N90 ", "12345678@N90"},
        {"  12345678@n90", "12345678@N90"},    // lower-case n becomes N
        {"(12345678@N90);", "12345678@N90"},   // punctuation around, last character too
        {"id: 12345678@N90!", "12345678@N90"}, // letters other than n go
        {"nanny 1@N2", "NNN1@N2"},             // every n anywhere stays, as N
        {"12345678@N90x", "12345678@N90"},     // a last character that is not allowed goes
        {"", ""},
        {"abc", ""},
        {"12\t34\r\n@N\xc3\xa9"
         "5",
         "1234@N5"}, // control and non-ASCII bytes go
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CleanUserId(c.Input), c.Expected) << '"' << c.Input << '"';
}

TEST(CleanPhotoPageAddress, ReducesToPrefixUserAndPhotoId)
{
    const std::string prefix = "http://www.flickr.com/photos/";
    const Case cases[] = {
        {"http://www.flickr.com/photos/someone/1234567890", "http://www.flickr.com/photos/someone/1234567890"},
        {"  HTTP://WWW.Flickr.COM/Photos/SomeOne/1234  ", "http://www.flickr.com/photos/someone/1234"},
        {"\t\x01http://www.flickr.com/photos/someone/1234\r\n", "http://www.flickr.com/photos/someone/1234"},
        {"http://www.flickr.com/photos/someone/1234/in/set-72157/", "http://www.flickr.com/photos/someone/1234"},
        {"http://www.flickr.com/photos/someone/1234/", "http://www.flickr.com/photos/someone/1234"},
        {"http://www.flickr.com/photos/someone/", "http://www.flickr.com/photos/someone/"}, // empty photo id stays
        {"http://www.flickr.com/photos/someone", ""}, // no slash after the user part
        {"http://www.flickr.com/photos/", ""},
        // The https form, as today's browsers show the pages, gets the same clean-up.
        {"https://www.flickr.com/photos/someone/1234", "https://www.flickr.com/photos/someone/1234"},
        {" HTTPS://www.flickr.com/photos/SomeOne/1234/in/album-7/ ", "https://www.flickr.com/photos/someone/1234"},
        {"https://www.flickr.com/photos/someone", ""},
        {"ftp://www.flickr.com/photos/someone/1234", ""}, // other scheme
        {"https://flickr.com/photos/someone/1234", ""},   // other host
        {"httpss://www.flickr.com/photos/someone/1234", ""},
        {"http://flickr.com/photos/someone/1234", ""}, // other host
        {"http://www.flickr.com/photo/someone/1234", ""},
        {"see http://www.flickr.com/photos/someone/1234", ""},
        {"", ""},
        // Short links keep their id's case; anything after the id goes.
        {"https://flic.kr/p/brXijP", "https://flic.kr/p/brXijP"},
        {" HTTPS://Flic.kr/p/brXijP/ ", "https://flic.kr/p/brXijP"},
        {"http://flic.kr/p/2oUQCD3?context=x", "http://flic.kr/p/2oUQCD3"},
        {"https://flic.kr/p/", ""},
        {"https://flic.kr/p/brX0jP", ""},           // 0 is not in the alphabet
        {"https://flic.kr/p/zzzzzzzzzzzzzzzz", ""}, // more than 64 bits
        {"https://flic.kr/ps/brXijP", ""},
        {"https://flic.kr.example/p/brXijP", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CleanPhotoPageAddress(c.Input, prefix), c.Expected) << '"' << c.Input << '"';
}

} // namespace
