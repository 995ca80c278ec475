// The photo and comment queries on the wire, against the stand-in service's album.
#include <gtest/gtest.h>

#include "flickr/PhotosApi.h"
#include "base/Errors.h"
#include "test_queries_fixture.h"

using namespace flickr;

namespace {

const std::string Head = "method=flickr%2Ephotos%2Esearch&api%5Fkey=" + Key;

// What the scan run asks for: the user's photos, oldest first, 100 a page.
PhotoSearchCriteria ScanCriteria()
{
    static const DateRange none(0, 0);
    PhotoSearchCriteria criteria;
    criteria.UploadDates = &none;
    criteria.TakenDates = &none;
    criteria.License = 0;
    criteria.Media = "all";
    return criteria;
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class Queries : public StandInTest {
protected:
    // The query of the last call up to its signature, checking that the signature the service
    // worked out is the one sent.
    std::string SignedQuery() const
    {
        const standin::StandInRequest call = LastCall();
        const size_t sig = call.Query.find("&api%5Fsig=");
        EXPECT_NE(sig, std::string::npos) << call.Query;
        EXPECT_EQ(call.Params.Value("api_sig"), m_auth->Signature(call.Params));
        return call.Query.substr(0, sig);
    }
};

TEST_F(Queries, ScanSearchPagesUnsignedAndSigned)
{
    const std::string scan = Head + "&user%5Fid=12345678%40N00&license=0&sort=date%2Dposted%2Dasc&per%5Fpage=100";
    PhotosApi& photos = m_flickr.Photos();

    std::string reply = photos.Search(UserId, ScanCriteria(), {"", 100, 1}, 1);
    EXPECT_EQ(LastCall().Query, scan);
    EXPECT_NE(reply.find("<photos page=\"1\" pages=\"3\" perpage=\"100\" total=\"250\">"), std::string::npos);
    EXPECT_EQ(Count(reply, "<photo "), 100);
    EXPECT_NE(reply.find("<photo id=\"" + m_album->Photo(1).Id + "\""), std::string::npos);

    reply = photos.Search(UserId, ScanCriteria(), {"", 100, 2}, 1);
    EXPECT_EQ(LastCall().Query, scan + "&page=2");
    EXPECT_NE(reply.find("<photo id=\"" + m_album->Photo(101).Id + "\""), std::string::npos);

    // Signed: the token and the signature follow the search's own parameters.
    m_flickr.AuthToken = m_auth->IssueToken();
    m_flickr.SetSigned(true);
    reply = photos.Search(UserId, ScanCriteria(), {"", 100, 3}, 1);
    EXPECT_EQ(SignedQuery(), scan + "&page=3&auth%5Ftoken=" + UrlEncode(m_flickr.AuthToken));
    EXPECT_EQ(Count(reply, "<photo "), 50);
    EXPECT_EQ(m_log, (std::vector<std::string>{"sleep 0", "sleep 0", "sleep 800"}));
}

TEST_F(Queries, SearchSendsOnlyTheCriteriaThatAreSet)
{
    const DateRange takenFrom(EncodeDateTime(2008, 3, 1, 14, 5, 9), 0);
    const DateRange epoch(EncodeDateTime(1970, 1, 1), EncodeDateTime(1970, 1, 2));
    const DateRange dayTwo(EncodeDateTime(1970, 1, 2), 0);
    const DateRange upTo(0, EncodeDateTime(2008, 3, 1, 14, 5, 9));
    struct Case {
        const char* Name;
        PhotoSearchCriteria Criteria;
        SearchPaging Paging;
        uint8_t Sort;
        std::string Sent;  // after method and api_key
    } cases[] = {
        {"nothing", {}, {}, 0, ""},
        {"license 0", {.License = 0}, {}, 0, "&license=0"},
        {"page 1, per page 0", {}, {"", 0, 1}, 0, ""},
        {"page 2", {}, {"", 0, 2}, 0, "&page=2"},
        {"taken from", {.TakenDates = &takenFrom}, {}, 0, "&min%5Ftaken%5Fdate=2008%2D03%2D01+14%3A05%3A09"},
        {"taken up to", {.TakenDates = &upTo}, {}, 0, "&max%5Ftaken%5Fdate=2008%2D03%2D01+14%3A05%3A09"},
        {"upload epoch", {.UploadDates = &epoch}, {}, 0, "&min%5Fupload%5Fdate=0&max%5Fupload%5Fdate=86400"},
        {"upload day two", {.UploadDates = &dayTwo}, {}, 0, "&min%5Fupload%5Fdate=86400"},
        // The kind, not the field, decides between date text and seconds.
        {"taken day two", {.TakenDates = &dayTwo}, {}, 0, "&min%5Ftaken%5Fdate=1970%2D01%2D02+00%3A00%3A00"},
        {"upload up to", {.UploadDates = &upTo}, {}, 0, "&max%5Fupload%5Fdate=1204380309"},
        {"everything, in order",
         {"tree,sky", "all", "red fox", &dayTwo, &takenFrom, 4, 2, "photos"},
         {"url_t,tags", 20, 3},
         7,
         "&user%5Fid=12345678%40N00&tags=tree%2Csky&tag%5Fmode=all&text=red+fox&min%5Fupload%5Fdate=86400"
         "&min%5Ftaken%5Fdate=2008%2D03%2D01+14%3A05%3A09&license=4&privacy%5Ffilter=2&sort=relevance"
         "&extras=url%5Ft%2Ctags&per%5Fpage=20&page=3"},
    };
    for (const Case& c : cases) {
        const std::string userId = c.Sent.starts_with("&user") ? UserId : "";
        const std::string reply = m_flickr.Photos().Search(userId, c.Criteria, c.Paging, c.Sort);
        EXPECT_EQ(LastCall().Query, Head + c.Sent) << c.Name;
        // Replies come back unchecked: the album refuses an empty user id with a "fail" reply.
        if (userId.empty()) {
            EXPECT_NE(reply.find("stat=\"fail\""), std::string::npos) << c.Name;
        }
    }
}

TEST_F(Queries, SearchRefusesUploadDatesBefore1970AndBadSortOrdersBeforeSending)
{
    const DateRange early(EncodeDateTime(2001, 1, 1), EncodeDateTime(1969, 12, 31));
    PhotoSearchCriteria criteria;
    criteria.UploadDates = &early;
    try {
        m_flickr.Photos().Search(UserId, criteria, {}, 0);
        FAIL() << "no error";
    } catch (const base::ConvertError& error) {
        EXPECT_EQ(error.Message, "Can't convert dates prior 1970");
    }
    // Neither bound of the range got in before the error.
    EXPECT_EQ(m_flickr.Photos().Params.QueryString(), "user%5Fid=12345678%40N00");

    EXPECT_THROW(m_flickr.Photos().Search(UserId, {}, {}, 8), base::ListError);
    EXPECT_TRUE(RestCalls().empty());
}

TEST_F(Queries, InfoAndSizesFollowTheGroupsSigning)
{
    PhotosApi& photos = m_flickr.Photos();
    const std::string id = m_album->Photo(7).Id;

    const std::string info = photos.GetInfo(id, "");
    EXPECT_EQ(LastCall().Query, "method=flickr%2Ephotos%2EgetInfo&api%5Fkey=" + Key + "&photo%5Fid=" + id);
    EXPECT_NE(info.find("<title>Photo 7</title>"), std::string::npos);
    EXPECT_NE(info.find("<url type=\"photopage\">https://www.flickr.com/photos/12345678@N00/" + id + "/</url>"),
              std::string::npos);

    photos.GetInfo(id, "ab12");
    EXPECT_EQ(LastCall().Query, "method=flickr%2Ephotos%2EgetInfo&api%5Fkey=" + Key + "&photo%5Fid=" + id +
                                    "&secret=ab12");

    m_flickr.SetSigned(true);
    const std::string sizes = photos.GetSizes(id);
    EXPECT_EQ(SignedQuery(), "method=flickr%2Ephotos%2EgetSizes&api%5Fkey=" + Key + "&photo%5Fid=" + id +
                                 "&auth%5Ftoken=");
    EXPECT_NE(sizes.find("label=\"Thumbnail\" width=\"100\" height=\"75\" source=\"https://live.staticflickr.com/"
                         "65535/" + id + "_"),
              std::string::npos);
}

TEST_F(Queries, CommentListIsAlwaysSignedWithTheTokenEvenWhenEmpty)
{
    ASSERT_FALSE(m_flickr.SignAll);
    const std::string id = m_album->Photo(3).Id;
    const std::string reply = m_flickr.Photos().Comments().GetList(id);
    EXPECT_EQ(SignedQuery(), "method=flickr%2Ephotos%2Ecomments%2EgetList&api%5Fkey=" + Key + "&photo%5Fid=" + id +
                                 "&auth%5Ftoken=");
    // The service accepted the signature: an ok reply for the photo.
    EXPECT_NE(reply.find("<rsp stat=\"ok\">\n<comments photo_id=\"" + id + "\""), std::string::npos) << reply;
}

TEST_F(Queries, PhotosGroupTakesTheSigningOfItsMomentAndPassesItToItsSubGroups)
{
    m_flickr.SetSigned(true);
    PhotosApi& photos = m_flickr.Photos();
    EXPECT_TRUE(photos.Signed);
    EXPECT_TRUE(photos.Comments().Signed);
    // The facade switches the group it made, not the sub-groups.
    m_flickr.SetSigned(false);
    EXPECT_FALSE(photos.Signed);
    EXPECT_TRUE(photos.Comments().Signed);
    EXPECT_EQ(&m_flickr.Photos(), &photos);
    EXPECT_EQ(photos.Comments().GroupName, "photos");
    EXPECT_EQ(photos.Comments().IdPrefix, "photo");
}

} // namespace
