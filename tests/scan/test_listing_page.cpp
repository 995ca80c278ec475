// A page of the album's listing read whole: what counts as a readable page, and the report's
// data it keeps, which must be what the photo's own information and sizes give.
#include <gtest/gtest.h>

#include "flickr/FlickrReply.h"
#include "scan/ListingPage.h"
#include "standin/StandInAlbum.h"
#include "tests/support/Replies.h"

namespace {

// Goes in front of the page addresses and must end with a slash, since owner or alias and the id
// are added to it: root + "sea_lover/" + "11/".
const std::string Root = "https://www.flickr.com/photos/";

// Wraps photo elements into a whole reply. The total is text and is not derived from photos, so a
// test can pass "many" or "-2"; the default of 2 fits the constant Two.
std::string Page(const std::string& photos, const std::string& total = "2")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n<photos page=\"1\" pages=\"1\" "
           "perpage=\"500\" total=\"" +
           total + "\">\n" + photos + "</photos>\n</rsp>\n";
}

// AsWritten leaves references such as &amp; unresolved, which the tests on titles and picture
// addresses rely on. At most maxPhotos photos are kept from the reply.
std::optional<scan::ListingPage> Listed(const std::string& reply, const std::string& root, size_t maxPhotos)
{
    return scan::ReadListingPage(flickr::FlickrReply(reply, flickr::FlickrReply::Reading::AsWritten), root, maxPhotos);
}

// Compares field by field, so that a failure shows which field differs.
void ExpectListed(const scan::ListedPhoto& photo, const scan::ListedPhoto& expected)
{
    EXPECT_EQ(photo.Id, expected.Id);
    EXPECT_EQ(photo.Details.Title, expected.Details.Title);
    EXPECT_EQ(photo.Details.PageAddress, expected.Details.PageAddress);
    EXPECT_EQ(photo.Details.PictureAddress, expected.Details.PictureAddress);
    EXPECT_EQ(photo.UploadTime, expected.UploadTime);
    EXPECT_EQ(photo.LastUpdate, expected.LastUpdate);
    EXPECT_EQ(photo.Owner, expected.Owner);
}

// The cut case below searches for the tab, tag and id of the second photo exactly as written here.
const std::string Two = "\t<photo id=\"11\" owner=\"1@N00\" title=\"One\" />\n"
                        "\t<photo id=\"22\" owner=\"1@N00\" title=\"Two\" />\n";

TEST(ListingPage, OnlyAWholeOkReplyWithItsPhotosIsRead)
{
    const std::string whole = Page(Two);
    // A readable page without photos expects 0, while a reply that cannot be read expects nothing;
    // the two must not be mixed up. Taking 3 characters off the whole page leaves it ending in
    // "</rs". The binary case passes its length of 10, because the string would otherwise stop at
    // the first zero byte, after 3.
    const struct {
        const char* Name;
        std::string Reply;
        std::optional<size_t> Photos; // nothing: not readable
    } cases[] = {
        {"whole", whole, 2},
        {"no photo at all", Page("", "0"), 0},
        {"empty photos element", "<rsp stat=\"ok\"><photos page=\"1\" pages=\"0\" perpage=\"500\" total=\"0\" /></rsp>",
         0},
        {"photos with children", Page("\t<photo id=\"11\" title=\"x\">\n\t\t<description />\n\t</photo>\n", "1"), 1},
        {"cut after a photo", whole.substr(0, whole.find("\t<photo id=\"22\"")), std::nullopt},
        {"cut before rsp ends", whole.substr(0, whole.size() - 3), std::nullopt},
        {"empty body", "", std::nullopt},
        {"an HTML page", "<html><body><h1>Service temporarily unavailable</h1></body></html>", std::nullopt},
        {"JSON", "{\"stat\":\"ok\",\"photos\":{\"total\":2}}", std::nullopt},
        {"binary", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10), std::nullopt},
        {"the service's failure", "<rsp stat=\"fail\">\n\t<err code=\"2\" msg=\"Unknown user\" />\n</rsp>\n",
         std::nullopt},
        {"ok without photos", "<rsp stat=\"ok\">\n<comments photo_id=\"1\" />\n</rsp>\n", std::nullopt},
        {"no total", "<rsp stat=\"ok\"><photos page=\"1\">" + Two + "</photos></rsp>", std::nullopt},
        {"a total that is no number", Page(Two, "many"), std::nullopt},
        {"a negative total", Page(Two, "-2"), std::nullopt},
        {"a photo without id", Page("\t<photo owner=\"1@N00\" title=\"x\" />\n", "1"), std::nullopt},
        {"an id that is no number", Page("\t<photo id=\"../x\" title=\"x\" />\n", "1"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto page = Listed(c.Reply, Root, 500);
        // Stops the test if just one side has a value, so c.Photos can be dereferenced below
        // whenever a page was read.
        ASSERT_EQ(page.has_value(), c.Photos.has_value()) << c.Name;
        if (page) {
            EXPECT_EQ(page->Photos.size(), *c.Photos) << c.Name;
        }
    }
}

TEST(ListingPage, KeepsReportTextsAsWrittenAtMostAPage)
{
    const std::string photos =
        "\t<photo id=\"11\" owner=\"1@N00\" secret=\"s\" server=\"1\" title=\"Tom &amp; &quot;Jerry&quot; &lt;3\" "
        "dateupload=\"1700000000\" lastupdate=\"1700000500\" url_sq=\"https://x/1_s.jpg?a=1&amp;b=2\" height_sq=\"75\" "
        "width_sq=\"75\" pathalias=\"sea_lover\" />\n"
        "\t<photo id=\"22\" owner=\"1@N00\" title=\"\" pathalias=\"\" />\n"
        "\t<photo id=\"33\" owner=\"1@N00\" title=\"Third\" />\n";
    // Three photos are listed but 2 is the limit: the third is dropped, while Total still reports
    // the 3 the reply states.
    const auto page = Listed(Page(photos, "3"), Root, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Total, 3);
    ASSERT_EQ(page->Photos.size(), 2u);

    ExpectListed(page->Photos[0], {"11",
                                   {"Tom &amp; &quot;Jerry&quot; &lt;3", "https://www.flickr.com/photos/sea_lover/11/",
                                    "https://x/1_s.jpg?a=1&amp;b=2"},
                                   1700000000,
                                   1700000500,
                                   "1@N00"});
    // Without a path alias the owner names the page; without the extras the times are 0.
    ExpectListed(page->Photos[1], {"22", {"", "https://www.flickr.com/photos/1@N00/22/", ""}, 0, 0, "1@N00"});
}

// For the same photo the listing gives the report what the photo's information and the first
// of its sizes gave it before: the same title bytes, page address and square picture.
TEST(ListingPage, GivesWhatTheInformationAndSizesReplyGive)
{
    standin::StandInAlbum album("12345678@N00", 3);
    album.Photo(2).Title = "Tom & \"Jerry\" <3>";
    album.Photo(2).PathAlias = "sea_lover";
    album.Photo(3).Title = "Caf\xc3\xa9 'noir'";
    // The alias and the square picture's address are asked for as extras, because the page and
    // picture addresses compared below depend on them.
    const auto page = Listed(album.SearchReply(standin::ParseQuery(
                                 "user_id=12345678@N00&extras=date_upload,last_update,path_alias,url_sq")),
                             album.PageBaseUrl, 500);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Photos.size(), 3u);
    for (const scan::ListedPhoto& listed : page->Photos) {
        const std::string info = album.InfoReply(listed.Id);
        const std::string sizes = album.SizesReply(listed.Id);
        // Gives what lies between the first open and the next close after it. Searching for close
        // from start on passes over one that stands earlier in the text. Both marks must occur in
        // the text.
        const auto between = [](const std::string& text, const std::string& open, const std::string& close) {
            const size_t start = text.find(open) + open.size();
            return text.substr(start, text.find(close, start) - start);
        };
        EXPECT_EQ(listed.Details.Title, between(info, "<title>", "</title>"));
        EXPECT_EQ(listed.Details.PageAddress, between(info, "<url type=\"photopage\">", "</url>"));
        // The first source in the sizes reply is taken, so the square picture has to be the first
        // size listed.
        EXPECT_EQ(listed.Details.PictureAddress, between(sizes, "source=\"", "\""));
    }
}

TEST(RecordedListingPage, TheServicesPageReadsWithItsExtras)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    const auto page = Listed(ReadReply(RecordedReplies / "people.getPublicPhotos-page1.xml"), Root, 500);
    ASSERT_TRUE(page);
    // The total counts the whole listing, not this page, which holds 10 photos.
    EXPECT_EQ(page->Total, 7845);
    ASSERT_EQ(page->Photos.size(), 10u);
    // The page address is built from the path alias although the photo has an owner id too. The
    // last update is 0, as for a photo listed without that extra.
    ExpectListed(page->Photos[0], {"53637883806",
                                   {"Guess where", "https://www.flickr.com/photos/george/53637883806/",
                                    "https://live.staticflickr.com/65535/53637883806_ff06bb5c65_s.jpg"},
                                   1712509720,
                                   0,
                                   "34427469121@N01"});
    // The reference stays as the reply wrote it, here too.
    EXPECT_EQ(page->Photos[1].Details.Title, "Day Out: Maritime Museum &amp; Lifeboats");
}

} // namespace
