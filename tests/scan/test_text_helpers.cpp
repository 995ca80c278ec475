/*
 * Checks the helpers that turn service replies, photo addresses, award counts and timings into the
 * texts of the report and the progress display. Nearly all of it is tables of inputs and exact
 * expected results, with the case named in the failure message. Replies are parsed from strings
 * and handed to the readers, so no service is needed. One test instead walks a folder of recorded
 * replies and is skipped when that folder is absent. The expected report lines are exact down to
 * spaces and line breaks, so a change of layout has to be made here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "flickr/FlickrReply.h"
#include "report/ProgressWords.h"
#include "report/ReportLines.h"
#include "report/ResultsReport.h"
#include "scan/PhotoAddress.h"
#include "scan/PhotoInformation.h"
#include "scan/RunProgress.h"
#include "tests/support/Replies.h"

namespace {

struct Case {
    std::string Input, Expected;
};

// This reading leaves entities as they came: "Tom &amp; Jerry" is expected back with its &amp;,
// and so is the &amp; inside a picture address.
flickr::FlickrReply AsWritten(const std::string& reply)
{
    return flickr::FlickrReply(reply, flickr::FlickrReply::Reading::AsWritten);
}

// Wraps a payload as a successful reply. The "no rsp" case below shows that a bare photo element
// yields nothing without this envelope.
std::string Ok(const std::string& payload)
{
    return "<rsp stat=\"ok\">" + payload + "</rsp>";
}

TEST(PhotoDetails, InfoGivesRawTitlePageAndSquarePicture)
{
    const std::string root = "https://live.staticflickr.com/";
    // The picture address is the root, the server, then id_secret_s.jpg: server 65535, id
    // 52578982111 and secret d282832bc4 give 65535/52578982111_d282832bc4_s.jpg. The
    // originalsecret and iconserver attributes are there to be ignored. A missing part empties the
    // picture alone, so "no secret" still has its title, while a failed or foreign reply leaves
    // all three fields empty.
    const struct {
        const char* Name;
        std::string Reply;
        awards::PhotoDetails Expected;
    } cases[] = {
        {"whole",
         "<rsp stat=\"ok\">\n<photo id=\"52578982111\" secret=\"d282832bc4\" server=\"65535\" farm=\"66\" "
         "originalsecret=\"x\">\n\t<owner nsid=\"1@N00\" iconserver=\"7\" />\n\t<title>Tom &amp; Jerry</title>\n"
         "\t<urls><url type=\"photopage\">https://x/p/1/</url></urls>\n</photo>\n</rsp>\n",
         {"Tom &amp; Jerry", "https://x/p/1/", "https://live.staticflickr.com/65535/52578982111_d282832bc4_s.jpg"}},
        {"stray end tags",
         Ok("<photo id=\"1\" secret=\"a\" server=\"2\"></title><title>T</title></url><url type=\"photopage\">P</url>"
            "</photo>"),
         {"T", "", "https://live.staticflickr.com/2/1_a_s.jpg"}},
        {"the service's failure", "<rsp stat=\"fail\"><err code=\"1\" msg=\"Photo not found\" /></rsp>", {}},
        {"no secret", Ok("<photo id=\"1\" server=\"2\"><title>T</title></photo>"), {"T", "", ""}},
        // A video's information names no picture server.
        {"server 0", Ok("<photo id=\"1\" secret=\"a\" server=\"0\" media=\"video\"/>"), {}},
        {"a server that is no plain name", Ok("<photo id=\"1\" secret=\"a\" server=\"../../x\"/>"), {}},
        {"an id that is no plain name", Ok("<photo id=\"1?x=\" secret=\"a\" server=\"2\"/>"), {}},
        {"another answer", Ok("<sizes><title>T</title></sizes>"), {}},
        {"no rsp", "<photo id=\"1\" secret=\"a\" server=\"2\"><title>T</title></photo>", {}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        const awards::PhotoDetails details = scan::ReadPhotoInfo(AsWritten(c.Reply), root);
        EXPECT_EQ(details.Title, c.Expected.Title) << c.Name;
        EXPECT_EQ(details.PageAddress, c.Expected.PageAddress) << c.Name;
        EXPECT_EQ(details.PictureAddress, c.Expected.PictureAddress) << c.Name;
    }
}

TEST(PhotoDetails, SizesGiveTheFirstSizeBeforeTheThumbnail)
{
    const auto thumbnail = [](const std::string& sizes) {
        return scan::ReadThumbnailAddress(AsWritten(Ok("<sizes>" + sizes + "</sizes>")));
    };
    const std::string square = "<size label=\"Square\" width=\"75\" source=\"https://x/sq.jpg?a=1&amp;b=2\" />\n";
    EXPECT_EQ(thumbnail(square + "<size label=\"Thumbnail\" width=\"100\" source=\"https://x/t.jpg\" />\n"),
              "https://x/sq.jpg?a=1&amp;b=2");
    // With nothing listed before the Thumbnail entry the answer is empty; the thumbnail's own
    // source is not used as a substitute.
    EXPECT_EQ(thumbnail("<size label=\"Thumbnail\" source=\"https://x/t.jpg\" />"), "");
    // The Thumbnail entry has to be present too: a square on its own gives no address although it
    // has a source.
    EXPECT_EQ(thumbnail(square), "");
    EXPECT_EQ(scan::ReadThumbnailAddress(AsWritten("")), "");
}

// The picture built from the information is the one the sizes named first, which the report
// showed before; a video's information names server 0, so its sizes say where it lies.
TEST(RecordedPhotoDetails, PictureIsTheSquareTheSizesName)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    int compared = 0, videos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RecordedReplies)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("photos.getInfo-"))
            continue;
        // The prefix "photos.getInfo-" is 15 characters long, so the rest of the name is what
        // pairs an information reply with its sizes reply. An information reply without a partner
        // is passed over.
        const std::filesystem::path sizes = RecordedReplies / ("photos.getSizes-" + name.substr(15));
        if (!std::filesystem::exists(sizes))
            continue;
        const flickr::FlickrReply sizesReply = AsWritten(ReadReply(sizes));
        const auto square =
            std::find_if(sizesReply.Payload().Children.begin(), sizesReply.Payload().Children.end(),
                         [](const net::XmlElement& size) { return size.Attribute("label") == "Square"; });
        // This must be an ASSERT, since the iterator is dereferenced further down and an EXPECT
        // would carry on with the end position.
        ASSERT_NE(square, sizesReply.Payload().Children.end()) << sizes;
        const flickr::FlickrReply info = AsWritten(ReadReply(entry.path()));
        const std::string built = scan::ReadPhotoInfo(info, "https://live.staticflickr.com/").PictureAddress;
        if (info.Payload().Attribute("server") == "0") {
            EXPECT_EQ(built, "") << name;
            ++videos;
        } else {
            EXPECT_EQ(built, square->Attribute("source")) << name;
            EXPECT_EQ(scan::ReadThumbnailAddress(sizesReply), built) << name;
            ++compared;
        }
    }
    // Exact totals keep the loop from passing by comparing nothing, for instance after the files
    // were renamed. Adding or removing a recorded pair means changing them.
    EXPECT_EQ(compared, 16);
    EXPECT_EQ(videos, 1);
}

TEST(PhotoAddress, ShortLinksDecodeInTheServicesAlphabet)
{
    // The leftmost character weighs most: "1" is digit 0 and "2" is digit 1, so "21" is 1 * 58 + 0
    // = 58. Zero is a valid result, distinct from the nullopt given for an empty text, a foreign
    // character or a value that no longer fits 64 bits; the number must not wrap round.
    const struct {
        std::string Base58;
        std::optional<uint64_t> Id;
    } ids[] = {
        {"brXijP", 6857269519u},
        {"2pHNb97", 53637883806u},
        {"1", 0u},
        {"Z", 57u},
        {"21", 58u},
        {"JPwcyDCgEup", UINT64_MAX},
        {"JPwcyDCgEuq", std::nullopt}, // one past 64 bits
        {"", std::nullopt},
        {"brX0jP", std::nullopt}, // 0, O, I and l are not in the alphabet
        {"brXOjP", std::nullopt},
        {"brXIjP", std::nullopt},
        {"brXljP", std::nullopt},
        {"brX-jP", std::nullopt},
    };
    for (const auto& c : ids)
        EXPECT_EQ(scan::DecodeShortPhotoId(c.Base58), c.Id) << c.Base58;

    // The id comes back as text whether it was decoded from a short link, taken from a long
    // address or given bare. An empty string means that no id was found, also when a short link
    // does not decode.
    const Case addresses[] = {
        {"https://flic.kr/p/brXijP", "6857269519"},
        {"http://flic.kr/p/2pHNb97", "53637883806"},
        {"https://flic.kr/p/brX0jP", ""},
        {"https://www.flickr.com/photos/someone/53637883806", "53637883806"},
        {"https://www.flickr.com/photos/someone/", ""},
        {"53637883806", "53637883806"},
    };
    for (const auto& c : addresses)
        EXPECT_EQ(scan::PhotoIdOfAddress(c.Input), c.Expected) << c.Input;
}

TEST(ReportLines, TheFirstThresholdReachedChoosesIconAndStar)
{
    // This value marks a threshold the group does not have. It is not the same as 0, which counts
    // as a threshold any count reaches.
    constexpr uint16_t None = 0xFFFF;
    struct Case {
        uint16_t R, S, L, Count;
        const char* Icon;
        int Star;
    };
    // Thresholds are tried in the order required, second chance, last chance, and the first one
    // reached decides. With 10, 7 and 5, a count of 5 misses the first two and meets the third,
    // giving purple and 3; a count of 4 meets none and gives red and 4. Missing thresholds are
    // passed over, so 60000 awards without any threshold are still red.
    const Case cases[] = {
        // Each threshold is reached at its own count.
        {10, 7, None, 10, "green.gif", 1},   {10, 7, None, 8, "yellow.gif", 2},
        {10, 7, None, 7, "yellow.gif", 2},   {10, 7, 5, 5, "purple.gif", 3},
        {10, 7, 5, 4, "red.gif", 4},         {None, None, None, 60000, "red.gif", 4},
        {None, 2, None, 9, "yellow.gif", 2}, {0, None, None, 1, "green.gif", 1},
        {None, None, 0, 1, "purple.gif", 3},
    };
    for (const auto& c : cases) {
        groups::Group group;
        group.Required = c.R;
        group.SecondChance = c.S;
        group.LastChance = c.L;
        const auto icon = report::StatusIconFor(group, c.Count);
        EXPECT_EQ(icon.File, c.Icon) << c.R << "/" << c.S << "/" << c.L << " c=" << c.Count;
        EXPECT_EQ(static_cast<int>(icon.Status), c.Star) << c.R << "/" << c.S << "/" << c.L << " c=" << c.Count;
    }
}

TEST(ReportLines, GroupLineShowsMissingThresholdsAsDashes)
{
    groups::Group group;
    group.Name = "Best Shots";
    group.Required = 10;
    group.SecondChance = 7;
    group.LastChance = 0xFFFF;
    // A missing last threshold is written "- )" with a space before the bracket, while a number
    // stands directly against it, as in "5)". The icon name is passed in by the caller and not
    // worked out from the count.
    EXPECT_EQ(report::GroupLine(group, 8, "yellow.gif"),
              "        <img alt=\"\" src=\"yellow.gif\"> Best Shots = 8 (10 / 7 / - )<br>");
    group.LastChance = 5;
    EXPECT_EQ(report::GroupLine(group, 5, "purple.gif"),
              "        <img alt=\"\" src=\"purple.gif\"> Best Shots = 5 (10 / 7 / 5)<br>");
    group.Required = group.SecondChance = 0xFFFF;
    EXPECT_EQ(report::GroupLine(group, 1, "red.gif"),
              "        <img alt=\"\" src=\"red.gif\"> Best Shots = 1 (- / - / 5)<br>");
}

// What a service or a GroupInfo.txt may put into a row, and the bytes that reach the page.
TEST(ReportLines, HostileTextsAndAddressesNeverBecomeMarkup)
{
    const std::string open = "    <tr>\r\n      <td style=\"vertical-align: center;\">\r\n";
    const std::string close = "      </td>\r\n      <td style=\"vertical-align: top;\">\r\n";
    // These two put an address in as it stands, so each case below has to spell out the escaped
    // form it expects.
    const auto link = [](const std::string& address) { return "        <a href=\"" + address + "\">\r\n"; };
    const auto picture = [](const std::string& address) {
        return "          <img style=\"border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"" + address + "\">\r\n";
    };
    const std::string page = "https://www.flickr.com/photos/x/1/";
    const std::string jpg = "https://live.staticflickr.com/1/1_s.jpg";
    // Angle brackets and double quotes become entities, while entities already present stay
    // single, so &amp; does not turn into &amp;amp;. A page address that does not begin as a web
    // address loses the link but keeps the title; such a picture is left out. An empty address is
    // treated differently: the link and the image are still written, with empty attributes.
    const struct {
        const char* Name;
        std::string Page, Picture, Title, Row;
    } cases[] = {
        {"honest, entities kept", page, "http://x/1.jpg?a=1&amp;b=2", "Tom &amp; Jerry &#233;",
         open + link(page) + picture("http://x/1.jpg?a=1&amp;b=2") + "          <br>Tom &amp; Jerry &#233;</a>\r\n" +
             close},
        {"failed fetches stay empty", "", "", "", open + link("") + picture("") + "          <br></a>\r\n" + close},
        {"markup in the title", page, jpg, "<img src=x onerror=alert(1)>\"",
         open + link(page) + picture(jpg) + "          <br>&lt;img src=x onerror=alert(1)&gt;&quot;</a>\r\n" + close},
        {"quote breaking out of href", "https://x/\" onmouseover=\"alert(1)", jpg, "T",
         open + link("https://x/&quot; onmouseover=&quot;alert(1)") + picture(jpg) + "          <br>T</a>\r\n" + close},
        {"quote breaking out of src", page, "http://x/\"><script>", "T",
         open + link(page) + picture("http://x/&quot;&gt;&lt;script&gt;") + "          <br>T</a>\r\n" + close},
        {"script page: title unlinked", "javascript:alert(1)", jpg, "<b>T</b>",
         open + picture(jpg) + "          <br>&lt;b&gt;T&lt;/b&gt;\r\n" + close},
        {"script picture: left out", page, "javascript:alert(1)", "T",
         open + link(page) + "          <br>T</a>\r\n" + close},
        {"neither is a web address", " https://x/", "data:image/gif;base64,R0lGOD", "T",
         open + "          <br>T\r\n" + close},
        {"scheme only inside", "xhttps://x/", "file:///etc/passwd", "T", open + "          <br>T\r\n" + close},
        {"scheme only begins alike", "httpx://x/", "https:x.jpg", "T", open + "          <br>T\r\n" + close},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::RowOpening(c.Page, c.Picture, c.Title), c.Row) << c.Name;

    groups::Group group;
    group.Name = "<script>alert(\"x\")</script> & Co";
    group.Required = 1;
    group.SecondChance = group.LastChance = 0xFFFF;
    // The lone ampersand before "Co" stays as it is, because ampersands are not escaped; only the
    // brackets and quotes change.
    const std::string name = "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; & Co";
    EXPECT_EQ(report::GroupLine(group, 2, "green.gif"),
              "        <img alt=\"\" src=\"green.gif\"> " + name + " = 2 (1 / - / - )<br>");
    EXPECT_EQ(report::SummaryLine(group, {2, 1}), name + " = 2 Awards / 1 photos<br>");
}

} // namespace

TEST(FileAddress, PercentEncodesWhatWouldEndOrBendTheAddress)
{
    // Slashes stay, so the path keeps its shape. An unescaped # would start a fragment, ? a query,
    // and % would be read as the start of an escape. Other characters are encoded byte by byte, so
    // the two UTF-8 bytes C3 A9 become %C3%A9. A path without a leading slash is given one, which
    // keeps "data" from being read as a host name.
    const struct {
        std::string Path;
        std::string Address;
    } cases[] = {
        {"/home/jo/bin/html/results.html", "file:///home/jo/bin/html/results.html"},
        {"/home/jo/My Photos #1/100%/why?/a&b;c=d/html/results.html",
         "file:///home/jo/My%20Photos%20%231/100%25/why%3F/a%26b%3Bc%3Dd/html/results.html"},
        {"/home/jos\xC3\xA9/Quill_mark-1.4~/r.html", "file:///home/jos%C3%A9/Quill_mark-1.4~/r.html"},
        {"data/results.html", "file:///data/results.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::FileAddress(c.Path), c.Address) << c.Path;
}

// The time left shows once three steps are done, at their pace, rounded up; minutes begun count.
TEST(RunProgress, TimeLeftAtThePaceSoFar)
{
    using namespace std::chrono;
    // The estimate is elapsed time divided by photos done, times photos left. In the longest case
    // 6 s for 3 photos is 2 s each, and 2400 to go make 4800 s, shown as 1 h 20 min.
    const struct {
        steady_clock::duration Elapsed;
        int Done, Total;
        const char* Text;
    } cases[] = {
        {seconds(9), 2, 10, "3 / 10"},                        // too few done to tell
        {seconds(9), 3, 10, "4 / 10 - about 21 s left"},      // 3 s a photo, 7 to go
        {milliseconds(3100), 3, 4, "4 / 4 - about 2 s left"}, // 1.03 s rounded up
        {seconds(30), 3, 10, "4 / 10 - about 2 min left"},    // 70 s
        {seconds(60), 3, 6, "4 / 6 - about 1 min left"},      // 60 s exactly
        {seconds(6), 3, 2403, "4 / 2403 - about 1 h 20 min left"},
        {seconds(9), 10, 10, "11 / 10"}, // nothing left to estimate
    };
    // The number shown is the photo being worked on, one more than those done; TimeLeft itself
    // gets the plain count.
    for (const auto& c : cases)
        EXPECT_EQ(report::ProgressText(c.Done + 1, c.Total, scan::TimeLeft(c.Elapsed, c.Done, c.Total)), c.Text)
            << c.Done << " of " << c.Total;
    // After a stop the count appears as given, without the extra one.
    EXPECT_EQ(report::StoppedText(37, 100), "Stopped - 37 of 100 photos");
}

// Beyond an hour's allowance of calls the key's limit sets the pace: one call a second.
TEST(RunProgress, HourlyLimitCountsCallsBeyondAnHour)
{
    // Exactly one hour's allowance still adds no wait. Beyond it each call costs a second: 20000 -
    // 3600 = 16400 s, or 273.3 minutes, rounded up to 4 h 34 min. For 3700 calls the 100 s left
    // over become 2 min.
    EXPECT_EQ(scan::HourlyLimitTimeLeft(3600), std::nullopt);
    EXPECT_EQ(report::ProgressText(1, 20000, scan::HourlyLimitTimeLeft(20000)), "1 / 20000 - about 4 h 34 min left");
    EXPECT_EQ(report::ProgressText(1, 3700, scan::HourlyLimitTimeLeft(3700)), "1 / 3700 - about 2 min left");
    // A run's photos: the limit rules before the first photo's pace is known, and over a fast pace.
    EXPECT_EQ(scan::FetchPace(20000).Left(), scan::HourlyLimitTimeLeft(20000));
    scan::FetchPace fast(20000);
    // Three photos at 10 ms each would promise about 200 s for the 19997 left, but the limit asks
    // for 16397 s, and that longer time must be the answer.
    for (int i = 0; i < 3; ++i)
        fast.Fetched(std::chrono::milliseconds(10));
    EXPECT_EQ(fast.Left(), scan::HourlyLimitTimeLeft(19997));
}

// A repeat run: the photos the store answers neither speed up nor slow down the estimate, which
// is the fetched photos' pace (pauses and waits included) times those still to fetch.
TEST(RunProgress, TimeLeftCountsOnlyPhotosFetched)
{
    using namespace std::chrono;
    // The total is the number of photos to fetch. It lies far below an hour's allowance, so the
    // measured pace alone counts: 2 + 3 + 4 = 9 s over 3 photos is 3 s each, and 2 remain.
    scan::FetchPace pace(5);
    EXPECT_FALSE(pace.Left());
    for (const auto took : {seconds(2), seconds(3), seconds(4)})
        pace.Fetched(took);
    EXPECT_EQ(pace.Left(), seconds(6)); // 3 s a photo, 2 to fetch, however many the store gave
    pace.Fetched(seconds(1));
    pace.Fetched(seconds(1));
    EXPECT_FALSE(pace.Left()); // all fetched: the store's photos that remain take no time to tell
    // A run with nothing to fetch has no estimate either, rather than one of zero seconds.
    EXPECT_FALSE(scan::FetchPace(0).Left());
}
