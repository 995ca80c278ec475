// The stand-in's album answers in the shapes the scan reads: one "<photos " line, one "<photo "
// line per photo, comment elements with their texts escaped, and the service's failures.
#include <gtest/gtest.h>

#include <sstream>

#include "flickr/PhotosApi.h"
#include "flickr/WebParams.h"
#include "net/Http.h"
#include "test_queries_fixture.h"

using namespace flickr;

namespace {

// Splits a reply at its newlines, which are dropped. A newline at the very end adds no empty last
// line, and an empty text gives no lines. PhotoIds and the paging test build on this to check a
// reply by line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The photo ids of a search reply, in order, read line by line as the scan does.
std::vector<std::string> PhotoIds(const std::string& reply)
{
    std::vector<std::string> ids;
    // The space after "<photo" in the search matters: it leaves out the "<photos " header line.
    for (const std::string& line : Lines(reply))
        if (line.find("<photo ") != std::string::npos) {
            // Takes the first id=" on the line, so the photo's id has to stand before any other
            // attribute whose name ends in "id". In <photo id="53" the match is at 7, the value
            // starts at 11 and the quote at 13 ends it, which gives "53".
            const size_t start = line.find("id=\"") + 4;
            ids.push_back(line.substr(start, line.find('"', start) - start));
        }
    return ids;
}

// Checks the replies of an album of five photos. The constructor changes photo 2 before any
// request, and the tests compare what the service sends with the same album, read through Model().
class AlbumReplies : public StandInTest {
protected:
    AlbumReplies() : StandInTest({}, 5)
    {
        m_album->Photo(2).Title = "Sea & \"sky\"";
        // One text with markup, one empty and one plain: each takes a different form in the reply,
        // and their order is checked too.
        m_album->SetComments(2, {"Seen in <b>Group</b> & co", "", "plain"});
    }
    const standin::StandInAlbum& Model() const { return *m_album; }

    // A search of the user's photos in any order (none: the service's own) and page size.
    std::string Search(const std::string& sort, int32_t perPage, int32_t page) const
    {
        // Builds the query by hand, because SearchNewestFirst takes neither a sort order nor a
        // page size. The request carries no token or signature.
        WebParams query;
        query.SetParam("method", ParamMode::SendAlways, "flickr.photos.search");
        query.SetParam("api_key", ParamMode::SendAlways, Key);
        query.SetParam("user_id", ParamMode::SendAlways, UserId);
        // An empty sort is left out of the query, as are a page size of 0 and page 1 below, so
        // that the service's own defaults show.
        query.SetParam("sort", ParamMode::SendIfNotEmpty, sort);
        if (perPage > 0)
            query.SetParam("per_page", ParamMode::SendAlways, std::to_string(perPage));
        if (page > 1)
            query.SetParam("page", ParamMode::SendAlways, std::to_string(page));
        return net::HttpSend(m_flickr.RestAddress() + "?" + query.QueryString(), net::HttpVerb::Post);
    }
};

TEST_F(AlbumReplies, SearchPagesInTheOrderAsked)
{
    // Five photos in pages of two make three pages, 2 + 2 + 1. Page 3 therefore holds only photo
    // 5, and page 4 is no failure but an empty, self-closed list. A page size of 1000 is cut to
    // 500.
    struct Case {
        int32_t PerPage, Page;
        std::string Sort;
        std::string Header;
        std::vector<int> Photos; // album numbers, in reply order
    } cases[] = {
        {2, 1, "date-posted-asc", "<photos page=\"1\" pages=\"3\" perpage=\"2\" total=\"5\">", {1, 2}},
        {2, 3, "date-posted-asc", "<photos page=\"3\" pages=\"3\" perpage=\"2\" total=\"5\">", {5}},
        {2, 4, "date-posted-asc", "<photos page=\"4\" pages=\"3\" perpage=\"2\" total=\"5\" />", {}},
        // The service's own order and page size when none is asked for.
        {0, 1, "", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"5\">", {5, 4, 3, 2, 1}},
        {2, 1, "date-posted-desc", "<photos page=\"1\" pages=\"3\" perpage=\"2\" total=\"5\">", {5, 4}},
        {1000, 1, "date-taken-asc", "<photos page=\"1\" pages=\"1\" perpage=\"500\" total=\"5\">", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const std::string reply = Search(c.Sort, c.PerPage, c.Page);
        const std::vector<std::string> lines = Lines(reply);
        // The header is the third line of the reply, so there must be three before lines[2] is
        // read.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.Header);
        std::vector<std::string> expected;
        // Album numbers are turned into the ids that the reply carries; comparing whole lists
        // checks the order as well as the members.
        for (int number : c.Photos)
            expected.push_back(Model().Photo(number).Id);
        EXPECT_EQ(PhotoIds(reply), expected) << c.Header;
    }
    // Titles are escaped inside the one line of their photo.
    const std::string reply = Search("", 0, 1);
    // The match runs on to the end of the line, so the attributes after the title are fixed too.
    EXPECT_NE(reply.find("title=\"Sea &amp; &quot;sky&quot;\" ispublic=\"1\" isfriend=\"0\" isfamily=\"0\" />\n"),
              std::string::npos);
}

TEST_F(AlbumReplies, CommentsInfoAndSizesOfAPhoto)
{
    const std::string id = Model().Photo(2).Id;
    const std::string comments = m_flickr.Photos().Comments().GetList(id);
    EXPECT_NE(comments.find("<comments photo_id=\"" + id + "\">\n"), std::string::npos);
    EXPECT_NE(comments.find("authorname=\"member1\""), std::string::npos);
    EXPECT_NE(comments.find(">Seen in &lt;b&gt;Group&lt;/b&gt; &amp; co</comment>\n"), std::string::npos);
    // The text searched for includes the start of the next comment, which shows that the empty one
    // is closed and still followed by another.
    EXPECT_NE(comments.find("realname=\"\" />\n\t<comment id"), std::string::npos) << "empty text: self-closing";
    EXPECT_NE(comments.find(">plain</comment>\n</comments>\n</rsp>\n"), std::string::npos);

    // Photo 1 was given no comments: the reply is still about that photo, with a self-closed list.
    const std::string none = m_flickr.Photos().Comments().GetList(Model().Photo(1).Id);
    EXPECT_NE(none.find("<comments photo_id=\"" + Model().Photo(1).Id + "\" />"), std::string::npos);

    EXPECT_NE(m_flickr.Photos().GetInfo(id).find("<title>Sea &amp; &quot;sky&quot;</title>"), std::string::npos);
    const std::string sizes = m_flickr.Photos().GetSizes(id);
    EXPECT_LT(sizes.find("label=\"Square\""), sizes.find("label=\"Thumbnail\""));
    // The image address is made up from the photo's id, its Secret and a suffix for the size, here
    // "_t" for the thumbnail.
    EXPECT_NE(sizes.find("source=\"https://live.staticflickr.com/65535/" + id + "_" + Model().Photo(2).Secret +
                         "_t.jpg\""),
              std::string::npos);
    // Deterministic: the same album gives the same bytes.
    EXPECT_EQ(standin::StandInAlbum(UserId, 5).SizesReply(Model().Photo(3).Id),
              Model().SizesReply(Model().Photo(3).Id));
}

TEST_F(AlbumReplies, RefusedCallsGetTheServicesFailures)
{
    const std::string id = Model().Photo(1).Id;
    // Ask is stored and runs only when the loop reaches its row, so a change that it makes to the
    // client can't touch the rows before it.
    struct Case {
        const char* Name;
        std::function<std::string()> Ask;
        std::string Error;
    } cases[] = {
        {"unknown photo", [this] { return m_flickr.Photos().GetInfo("1"); },
         "<err code=\"1\" msg=\"Photo &quot;1&quot; not found (invalid ID)\" />"},
        {"other user", [this] { return m_flickr.Photos().SearchNewestFirst("999@N00", 1); },
         "<err code=\"2\" msg=\"Unknown user\" />"},
        {"unknown token",
         [this, id] {
             // The token stays on m_flickr after this row. The rows below bring clients of their
             // own and don't carry it.
             m_flickr.UseToken("72157-unknown");
             return m_flickr.Photos().Comments().GetList(id);
         },
         "<err code=\"98\" msg=\"Invalid auth token\" />"},
        {"bad signature",
         [this, id] {
             // The key is known but the secret is not the service's, so the two signatures differ.
             // GetList is signed even without a token, which lets the mismatch show.
             FlickrClient otherSecret(Key, "0000000000000000", m_service.BaseUrl());
             return otherSecret.Photos().Comments().GetList(id);
         },
         "<err code=\"96\" msg=\"Invalid signature\" />"},
        {"unknown key",
         [this, id] {
             // GetSizes goes out unsigned by default, so here the key alone is refused.
             FlickrClient otherKey("ffffffffffffffffffffffffffffffff", Secret, m_service.BaseUrl());
             return otherKey.Photos().GetSizes(id);
         },
         "<err code=\"100\" msg=\"Invalid API Key (Key not found)\" />"},
    };
    for (const Case& c : cases) {
        // The calls return a failure as plain text instead of raising, so the error element is
        // looked for in the reply itself.
        const std::string reply = c.Ask();
        EXPECT_NE(reply.find("<rsp stat=\"fail\">"), std::string::npos) << c.Name;
        EXPECT_NE(reply.find(c.Error), std::string::npos) << c.Name << "\n" << reply;
    }
}

} // namespace
