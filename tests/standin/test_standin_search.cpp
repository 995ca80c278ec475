// The stand-in's album as the service answers it: the search's filters, order, pages, cap and
// extras, and the photo's own replies.
#include <gtest/gtest.h>

#include <sstream>

#include "net/Http.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"

using standin::StandInAlbum;

namespace {

// Checks the album's replies mostly by calling it directly with a parsed query and reading the XML
// text back. Read pulls the header line and photo ids out of a reply, and IdsOf turns photo
// numbers into ids, so the expected lists can name photos by number, counted from 1. Tests set
// upload times, licenses and update times on the photos first, because filters and order depend on
// them. Two tests install a copy of the album on a running service, to cover the way over HTTP and
// the token check.
const std::string UserId = "12345678@N00";

// The header line and the photo lines of a search reply.
struct Listing {
    std::string Header;
    // In the order of the reply, which the tests compare as well.
    std::vector<std::string> Ids;
};

// Works line by line, so it relies on each photo element having a line of its own.
Listing Read(const std::string& reply)
{
    Listing listing;
    std::istringstream lines(reply);
    for (std::string line; std::getline(lines, line);) {
        // The space keeps a closing tag out, while the self-closed form of an empty result still
        // counts as a header.
        if (line.starts_with("<photos "))
            listing.Header = line;
        else if (line.starts_with("\t<photo ")) {
            // The first id=" in the line is the photo's own, and 4 is its length. In a line with
            // id="12" the cut runs from the 1 up to the next quote and gives 12.
            const size_t start = line.find("id=\"") + 4;
            listing.Ids.push_back(line.substr(start, line.find('"', start) - start));
        }
    }
    return listing;
}

std::string Search(const StandInAlbum& album, const std::string& query)
{
    // The & is added only when something follows, so an empty query asks with the user id alone.
    return album.SearchReply(standin::ParseQuery("user_id=" + UserId + (query.empty() ? "" : "&" + query)));
}

std::vector<std::string> IdsOf(const StandInAlbum& album, const std::vector<int>& numbers)
{
    std::vector<std::string> ids;
    for (int number : numbers)
        ids.push_back(album.Photo(number).Id);
    return ids;
}

TEST(StandInSearch, FiltersByLicenseAndUploadTimeOrdersByIt)
{
    StandInAlbum album(UserId, 6);
    // Photo 5 was uploaded before photo 2, photo 4 at the same time as photo 3.
    const int64_t uploaded[] = {1000, 2000, 3000, 3000, 1500, 6000};
    // Entry n - 1 belongs to photo n, here and in the upload times.
    const int licenses[] = {0, 4, 0, 9, 4, 0};
    for (int number = 1; number <= 6; ++number) {
        // Photo returns a reference, so this changes the album itself.
        album.Photo(number).DateUploaded = uploaded[number - 1];
        album.Photo(number).License = licenses[number - 1];
    }
    // At equal times the higher number counts as newer, so 4 comes before 3, and ascending order
    // is the exact reverse. Both date limits are inclusive: 1500 to 3000 keeps photo 5 at 1500 and
    // photos 3 and 4 at 3000, while a maximum of 1499 leaves only photo 1. Several licenses are
    // joined by commas and match any of them. The page size is 100 unless given and is cut to 500.
    // An empty result reports 0 pages and closes its own tag.
    struct Case {
        std::string Query;
        std::string Header;
        std::vector<int> Photos;
    } cases[] = {
        {"", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"6\">", {6, 4, 3, 2, 5, 1}},
        {"sort=date-posted-desc", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"6\">", {6, 4, 3, 2, 5, 1}},
        {"sort=date-posted-asc", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"6\">", {1, 5, 2, 3, 4, 6}},
        {"license=0", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"3\">", {6, 3, 1}},
        {"license=4,9", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"3\">", {4, 2, 5}},
        {"license=7", "<photos page=\"1\" pages=\"0\" perpage=\"100\" total=\"0\" />", {}},
        {"min_upload_date=1500&max_upload_date=3000",
         "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"4\">",
         {4, 3, 2, 5}},
        {"max_upload_date=1499&sort=date-posted-asc",
         "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"1\">",
         {1}},
        {"license=0,4&min_upload_date=2000", "<photos page=\"1\" pages=\"1\" perpage=\"100\" total=\"3\">", {6, 3, 2}},
        {"per_page=2&page=2", "<photos page=\"2\" pages=\"3\" perpage=\"2\" total=\"6\">", {3, 2}},
        {"per_page=1000", "<photos page=\"1\" pages=\"1\" perpage=\"500\" total=\"6\">", {6, 4, 3, 2, 5, 1}},
        // Past the last page, but within the cap: nothing.
        {"per_page=2&page=4", "<photos page=\"4\" pages=\"3\" perpage=\"2\" total=\"6\" />", {}},
    };
    for (const Case& c : cases) {
        const Listing listing = Read(Search(album, c.Query));
        // The whole line is compared, so its ending, > or />, is checked too.
        EXPECT_EQ(listing.Header, c.Header) << c.Query;
        EXPECT_EQ(listing.Ids, IdsOf(album, c.Photos)) << c.Query;
    }
}

TEST(StandInSearch, First4000ResultsOnlyLastPageRepeatsBeyond)
{
    const StandInAlbum album(UserId, 4600);
    // Newest first, position p (from 0) holds photo 4600 - p.
    const auto positions = [&album](int first, int count) {
        std::vector<std::string> ids;
        for (int p = first; p < first + count; ++p)
            ids.push_back(album.Photo(4600 - p).Id);
        return ids;
    };
    // Pages and total count all 4600 photos: 4600 / 500 rounds up to 10. Photos are served only up
    // to position 3999, though. Page 8 of 500 ends exactly there, so pages 9, 10 and even 99
    // repeat it. With 300 a page, page 14 would cover 3900 to 4199 and is cut to 100 photos.
    struct Case {
        int PerPage, Page;
        std::string Pages;
        int First, Count;
    } cases[] = {
        {500, 8, "10", 3500, 500},
        {500, 9, "10", 3500, 500},
        {500, 10, "10", 3500, 500},
        {500, 99, "10", 3500, 500},
        {300, 13, "16", 3600, 300},
        // the page that reaches the cap holds only what lies before it
        {300, 14, "16", 3900, 100},
        {300, 16, "16", 3900, 100},
        {100, 46, "46", 3900, 100},
    };
    for (const Case& c : cases) {
        const Listing listing =
            Read(Search(album, "per_page=" + std::to_string(c.PerPage) + "&page=" + std::to_string(c.Page)));
        // The header names the page asked for, even when the photos are those of an earlier one.
        EXPECT_EQ(listing.Header, "<photos page=\"" + std::to_string(c.Page) + "\" pages=\"" + c.Pages +
                                      "\" perpage=\"" + std::to_string(c.PerPage) + "\" total=\"4600\">");
        EXPECT_EQ(listing.Ids, positions(c.First, c.Count)) << c.PerPage << " a page, page " << c.Page;
    }

    // Narrowed by upload time, the oldest photos are within reach again.
    const std::string before601 = std::to_string(album.Photo(600).DateUploaded);
    // Photos 1 to 600 match, so page 2 of 500 holds the last 100 of them: photos 100 down to 1,
    // which are positions 4500 to 4599 of the full list.
    const Listing oldest = Read(Search(album, "per_page=500&page=2&max_upload_date=" + before601));
    EXPECT_EQ(oldest.Header, "<photos page=\"2\" pages=\"2\" perpage=\"500\" total=\"600\">");
    EXPECT_EQ(oldest.Ids, positions(4500, 100));
}

// An album of three in which only photo 2 gets set values; photos 1 and 3 keep what the album gave
// them and serve as the contrast.
class StandInPhoto : public testing::Test {
protected:
    StandInPhoto()
    {
        m_album.OwnerName = "Ann & Co";
        standin::AlbumPhoto& photo = m_album.Photo(2);
        // The ampersand and quotes show whether text is escaped where it goes into XML.
        photo.Title = "Tom & \"Jerry\"";
        photo.License = 4;
        photo.DateUploaded = 1700000000;
        photo.LastUpdate = 1700000500;
        photo.PathAlias = "sea_lover";
        // Leaves LastUpdate as set above, since the replies below still expect 1700000500.
        // AddComment, used further down, does move it.
        m_album.SetComments(2, {"Nice"});
    }

    StandInAlbum m_album{UserId, 3};
};

TEST_F(StandInPhoto, SearchAddsAskedExtrasInTheServicesOrder)
{
    const standin::AlbumPhoto& photo = m_album.Photo(2);
    // The common start of the picture addresses; each size adds its own ending, such as _s.jpg or
    // _q.jpg.
    const std::string picture = "https://live.staticflickr.com/65535/" + photo.Id + "_" + photo.Secret;
    // Stops before the tag closes, so each case states exactly what its extras append.
    const std::string common = "\t<photo id=\"" + photo.Id + "\" owner=\"" + UserId + "\" secret=\"" + photo.Secret +
                               "\" server=\"65535\" farm=\"66\" title=\"Tom &amp; &quot;Jerry&quot;\" ispublic=\"1\" "
                               "isfriend=\"0\" isfamily=\"0\"";
    // Extras come out in the service's order, not the asked one: path_alias is asked first and
    // written last, and url_q precedes url_m. A space after a comma does no harm, views adds
    // nothing, and some attributes drop the underscore of the name asked for, as owner_name does.
    struct Case {
        std::string Extras;
        std::string Line;
    } cases[] = {
        {"", common + " />\n"},
        {"path_alias,url_sq,views,owner_name,last_update,date_upload,license",
         common +
             " license=\"4\" dateupload=\"1700000000\" lastupdate=\"1700000500\" ownername=\"Ann &amp; Co\" "
             "url_sq=\"" +
             picture + "_s.jpg\" height_sq=\"75\" width_sq=\"75\" pathalias=\"sea_lover\" />\n"},
        {"url_m, url_q", common + " url_q=\"" + picture + "_q.jpg\" height_q=\"150\" width_q=\"150\" url_m=\"" +
                             picture + ".jpg\" height_m=\"375\" width_m=\"500\" />\n"},
    };
    for (const Case& c : cases) {
        const std::string reply = Search(m_album, "extras=" + c.Extras);
        // The line is searched with its closing and line break, so an unexpected extra attribute
        // would fail the match.
        EXPECT_NE(reply.find(c.Line), std::string::npos) << c.Extras << "\n" << reply;
    }
    // Without an alias the attribute is there, empty.
    EXPECT_NE(Search(m_album, "extras=path_alias").find("isfamily=\"0\" pathalias=\"\" />\n\t<photo"),
              std::string::npos);
}

TEST_F(StandInPhoto, InfoAndCommentsCarryLicenseDatesAliasedPage)
{
    const standin::AlbumPhoto& photo = m_album.Photo(2);
    // The alias takes the place of the user id in the page's address.
    const std::string page = "https://www.flickr.com/photos/sea_lover/" + photo.Id + "/";
    const std::string info = m_album.InfoReply(photo.Id);
    // Each part is looked for on its own, so the text between them is left open. The std::string
    // around the plain literals gives the list a single element type, without which the loop would
    // not compile.
    for (const std::string& part : {
             "<photo id=\"" + photo.Id + "\" secret=\"" + photo.Secret +
                 "\" server=\"65535\" farm=\"66\" "
                 "dateuploaded=\"1700000000\" isfavorite=\"0\" license=\"4\" ",
             "<owner nsid=\"" + UserId +
                 "\" username=\"Ann &amp; Co\" realname=\"\" location=\"\" iconserver=\"0\" "
                 "iconfarm=\"0\" path_alias=\"sea_lover\" />",
             std::string("<title>Tom &amp; &quot;Jerry&quot;</title>"),
             std::string("<dates posted=\"1700000000\" lastupdate=\"1700000500\" />"),
             "<url type=\"photopage\">" + page + "</url>",
         })
        EXPECT_NE(info.find(part), std::string::npos) << part << "\n" << info;

    const std::string comments = m_album.CommentsReply(photo.Id);
    EXPECT_NE(comments.find("authorname=\"member1\" iconserver=\"0\" iconfarm=\"0\" datecreate=\""), std::string::npos);
    // A comment's link is the photo page's address with a fragment added, so it follows the alias
    // too.
    EXPECT_NE(comments.find("permalink=\"" + page + "#comment"), std::string::npos) << comments;
    // A photo without an alias keeps the user id in its address.
    EXPECT_NE(m_album.InfoReply(m_album.Photo(1).Id).find("/photos/" + UserId + "/" + m_album.Photo(1).Id + "/</url>"),
              std::string::npos);
}

TEST_F(StandInPhoto, ServedSearchReadsParamsFromAGetsQuery)
{
    standin::StandInService service;
    const std::string key = "0123456789abcdef0123456789abcdef";
    auto auth = std::make_shared<standin::StandInAuth>(key, "fedcba9876543210");
    // The service gets a copy of the album, so later changes to m_album would not reach it.
    standin::InstallAlbum(service, std::make_shared<StandInAlbum>(m_album), auth);

    // %40 has to be decoded to @ for the user id to match. The search is answered without a token;
    // the key is enough.
    const std::string reply =
        net::HttpGet(service.BaseUrl() + "services/rest/?method=flickr.photos.search&api_key=" + key +
                         "&user_id=12345678%40N00&license=4&extras=license",
                     "ua");
    EXPECT_EQ(Read(reply).Ids, IdsOf(m_album, {2}));
    EXPECT_NE(reply.find("license=\"4\" />"), std::string::npos) << reply;
    const auto requests = service.Requests();
    // Stops the test before the element is read if the list is not as expected.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Verb, "GET");
}

} // namespace

namespace {

std::string RecentlyUpdated(const StandInAlbum& album, const std::string& query)
{
    // Unlike Search, this adds no user id.
    return album.RecentlyUpdatedReply(standin::ParseQuery(query));
}

TEST(StandInRecentlyUpdated, ListsSinceMinDateNewestFirst)
{
    StandInAlbum album(UserId, 5, 3600);
    // Photo 2 got a comment last; photos 4 and 5 share an update time, newest upload first.
    album.AddComment(2, "GoldAward", 1700000900);
    // The assignment runs from right to left and gives both photos the same time.
    album.Photo(4).LastUpdate = album.Photo(5).LastUpdate = 1700000500;
    // Exactly the min_date asked for below, so the photo's place in the list shows that the limit
    // is inclusive.
    album.Photo(3).LastUpdate = 1700000000;
    // The time given with the comment becomes the photo's last update.
    EXPECT_EQ(album.Photo(2).LastUpdate, 1700000900);
    EXPECT_NE(album.CommentsReply(album.Photo(2).Id).find("datecreate=\"1700000900\""), std::string::npos);

    // Photos 2, 5, 4 and 3 match, which makes two pages of two. Photo 1 was last updated before
    // the limit.
    const Listing since = Read(RecentlyUpdated(album, "min_date=1700000000&per_page=2"));
    EXPECT_EQ(since.Ids, IdsOf(album, {2, 5}));
    EXPECT_NE(since.Header.find("pages=\"2\" perpage=\"2\" total=\"4\""), std::string::npos) << since.Header;
    EXPECT_EQ(Read(RecentlyUpdated(album, "min_date=1700000000&per_page=2&page=2")).Ids, IdsOf(album, {4, 3}));
    // Every photo carries its last update, asked for or not.
    EXPECT_NE(RecentlyUpdated(album, "min_date=1700000900").find("lastupdate=\"1700000900\""), std::string::npos);
    // One second past the newest update leaves nothing, and the reply is still readable.
    EXPECT_EQ(Read(RecentlyUpdated(album, "min_date=1700000901")).Ids, std::vector<std::string>{});

    // A cap of 500 a page, and no search cap: 4,500 photos updated are all reached.
    StandInAlbum large(UserId, 4500, 60);
    // The 900 is cut to 500, so 4500 photos fill exactly 9 pages. The last one holds positions
    // 4000 to 4499, all beyond the point where a search stops.
    const Listing last = Read(RecentlyUpdated(large, "min_date=0&per_page=900&page=9"));
    // Must hold before front and back are called, which are undefined on an empty vector.
    ASSERT_EQ(last.Ids.size(), 500u);
    EXPECT_EQ(last.Ids.front(), large.Photo(500).Id);
    EXPECT_EQ(last.Ids.back(), large.Photo(1).Id);
}

TEST(StandInRecentlyUpdated, RefusesBadDateOrNoToken)
{
    StandInAlbum album(UserId, 2);
    // A missing min_date gives code 1, one that is not a time gives code 2.
    EXPECT_NE(RecentlyUpdated(album, "per_page=5").find("code=\"1\""), std::string::npos);
    EXPECT_NE(RecentlyUpdated(album, "min_date=yesterday").find("code=\"2\""), std::string::npos);

    standin::StandInService service;
    const std::string key = "0123456789abcdef0123456789abcdef";
    auto auth = std::make_shared<standin::StandInAuth>(key, "fedcba9876543210");
    standin::InstallAlbum(service, std::make_shared<StandInAlbum>(album), auth);
    // The key is right but no token is sent. Unlike the search, this method then refuses with code
    // 99, in a reply whose status does not make HttpGet throw.
    const std::string reply = net::HttpGet(
        service.BaseUrl() + "services/rest/?method=flickr.photos.recentlyUpdated&api_key=" + key + "&min_date=0", "ua");
    EXPECT_NE(reply.find("code=\"99\""), std::string::npos) << reply;
}

} // namespace
