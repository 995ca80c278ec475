// The photo and comment queries on the wire, against the stand-in service's album.
#include <gtest/gtest.h>

#include "flickr/PhotosApi.h"
#include "base/Errors.h"
#include "test_queries_fixture.h"

using namespace flickr;

namespace {

const std::string Head = "method=flickr%2Ephotos%2Esearch&api%5Fkey=" + Key;
// Newest first, a full page, with what the report shows and what tells a changed photo.
const std::string Order =
    "&sort=date%2Dposted%2Ddesc&extras=date%5Fupload%2Clast%5Fupdate%2Cpath%5Falias%2Curl%5Fsq&per%5Fpage=500";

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
    const std::string user = "&user%5Fid=12345678%40N00";
    const std::string scan = Head + user + Order;
    PhotosApi& photos = m_flickr.Photos();

    std::string reply = photos.SearchNewestFirst(UserId, 1);
    EXPECT_EQ(LastCall().Query, scan);
    EXPECT_NE(reply.find("<photos page=\"1\" pages=\"1\" perpage=\"500\" total=\"250\">"), std::string::npos);
    EXPECT_EQ(Count(reply, "<photo "), 250);
    // Newest first, with the extras asked for.
    EXPECT_NE(reply.find("<photos page=\"1\" pages=\"1\" perpage=\"500\" total=\"250\">\n\t<photo id=\"" +
                         m_album->Photo(250).Id + "\""),
              std::string::npos);
    EXPECT_NE(reply.find(" dateupload=\"" + std::to_string(m_album->Photo(250).DateUploaded) + "\" lastupdate=\""),
              std::string::npos);
    EXPECT_NE(reply.find(" url_sq=\"https://live.staticflickr.com/"), std::string::npos);

    // Narrowed to the photos uploaded no later than a time: it goes before the order.
    const std::string bound = std::to_string(m_album->Photo(100).DateUploaded);
    reply = photos.SearchNewestFirst(UserId, 1, m_album->Photo(100).DateUploaded);
    EXPECT_EQ(LastCall().Query, Head + user + "&max%5Fupload%5Fdate=" + bound + Order);
    EXPECT_NE(reply.find("total=\"100\">\n\t<photo id=\"" + m_album->Photo(100).Id + "\""), std::string::npos);

    // Signed: the token and the signature follow the search's own parameters.
    m_flickr.UseToken(m_auth->IssueToken());
    m_flickr.SignAllCalls(true);
    reply = photos.SearchNewestFirst(UserId, 2);
    EXPECT_EQ(SignedQuery(), scan + "&page=2&auth%5Ftoken=" + UrlEncode(m_flickr.Token()));
    EXPECT_EQ(Count(reply, "<photo "), 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"sleep 0", "sleep 0", "sleep 800"}));
}

TEST_F(Queries, SearchLeavesOutAnEmptyUserTheFirstPageAndNoBound)
{
    const std::string rest = Order;
    const struct {
        const char* Name;
        std::string UserId;
        int32_t Page;
        std::optional<int64_t> Bound;
        std::string Sent; // after method and api_key
    } cases[] = {
        {"no user, page 1", "", 1, std::nullopt, rest},
        {"page 0", "", 0, std::nullopt, rest},
        {"page 2", "", 2, std::nullopt, rest + "&page=2"},
        {"bound 0", "", 1, 0, "&max%5Fupload%5Fdate=0" + rest},
        {"everything, in order", UserId, 3, 1700000000,
         "&user%5Fid=12345678%40N00&max%5Fupload%5Fdate=1700000000" + rest + "&page=3"},
    };
    for (const auto& c : cases) {
        const std::string reply = m_flickr.Photos().SearchNewestFirst(c.UserId, c.Page, c.Bound);
        EXPECT_EQ(LastCall().Query, Head + c.Sent) << c.Name;
        // Replies come back unchecked: the album refuses an empty user id with a "fail" reply.
        if (c.UserId.empty()) {
            EXPECT_NE(reply.find("stat=\"fail\""), std::string::npos) << c.Name;
        }
    }
}

TEST_F(Queries, InfoAndSizesFollowTheClientsSigning)
{
    PhotosApi& photos = m_flickr.Photos();
    const std::string id = m_album->Photo(7).Id;

    const std::string info = photos.GetInfo(id);
    EXPECT_EQ(LastCall().Query, "method=flickr%2Ephotos%2EgetInfo&api%5Fkey=" + Key + "&photo%5Fid=" + id);
    EXPECT_NE(info.find("<title>Photo 7</title>"), std::string::npos);
    EXPECT_NE(info.find("<url type=\"photopage\">https://www.flickr.com/photos/12345678@N00/" + id + "/</url>"),
              std::string::npos);

    m_flickr.SignAllCalls(true);
    const std::string sizes = photos.GetSizes(id);
    EXPECT_EQ(SignedQuery(),
              "method=flickr%2Ephotos%2EgetSizes&api%5Fkey=" + Key + "&photo%5Fid=" + id + "&auth%5Ftoken=");
    EXPECT_NE(sizes.find("label=\"Thumbnail\" width=\"100\" height=\"75\" source=\"https://live.staticflickr.com/"
                         "65535/" +
                         id + "_"),
              std::string::npos);

    m_flickr.SignAllCalls(false);
    photos.GetSizes(id);
    EXPECT_EQ(LastCall().Query, "method=flickr%2Ephotos%2EgetSizes&api%5Fkey=" + Key + "&photo%5Fid=" + id);
}

TEST_F(Queries, CommentListIsAlwaysSignedWithTheTokenEvenWhenEmpty)
{
    ASSERT_FALSE(m_flickr.SignsAllCalls());
    const std::string id = m_album->Photo(3).Id;
    const std::string reply = m_flickr.Photos().Comments().GetList(id);
    EXPECT_EQ(SignedQuery(),
              "method=flickr%2Ephotos%2Ecomments%2EgetList&api%5Fkey=" + Key + "&photo%5Fid=" + id + "&auth%5Ftoken=");
    // The service accepted the signature: an ok reply for the photo.
    EXPECT_NE(reply.find("<rsp stat=\"ok\">\n<comments photo_id=\"" + id + "\""), std::string::npos) << reply;
}

} // namespace
