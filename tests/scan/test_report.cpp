#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "base/Errors.h"
#include "net/XmlPullParser.h"
#include "scan/ReportChanges.h"
#include "scan/ResultsReport.h"
#include "ScanTestSupport.h"

namespace {

constexpr uint16_t None = 0xFFFF;

class Report : public ScanTest {
protected:
    Report()
    {
        DefineGroup("Best Shots", 10, 7, None, 18, 2);
        DefineGroup("Tom & Co", None, None, None, 1, 1);
        DefineGroup("Bronze", 5, 3, 1, 1, 1);
        DefineGroup("Quiet", 1, None, None, 0, 0);
        m_photos.Reset(4);
        SetPhoto(1, "101", {8, 1, 0, 0});
        SetPhoto(2, "", {3, 0, 0, 0});
        SetPhoto(3, "103", {0, 0, 0, 0});
        SetPhoto(4, "104", {10, 0, 1, 0});
        m_window.PhotosToCheckValue = 5;

        // As the listing wrote them; photo 104's information could not be read.
        m_photos[1].Details = {"Tom &amp; Jerry", "https://www.flickr.com/photos/someone/101/",
                               "https://live.staticflickr.com/1/101_s.jpg"};

        // Since the previous run: photo 101 fell from passed, 104 has its first Bronze award.
        // The charts' weeks end at the run's start, dated in UTC here.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_changes.RunStart = 1'700'000'000;
        m_changes.StarChanges = {{"101", "Best Shots", 1, 2}, {"104", "Bronze", std::nullopt, 3}};
        m_changes.AwardsPerWeek = {{"Best Shots", {3, 0, 4, 1, 0, 0, 0, 0, 0, 0, 2, 8}},
                                   {"Bronze", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                   {"Tom & Co", {}}};
    }

    // The next group, number GroupCount() + 1.
    void DefineGroup(const std::string& name, uint16_t r, uint16_t s, uint16_t l, int32_t awards, int32_t photos)
    {
        auto& group = m_groups.AddGroup();
        group.Name = name;
        group.Marker = name;
        group.Required = r;
        group.SecondChance = s;
        group.LastChance = l;
        group.AwardCount = awards;
        group.PhotoCount = photos;
    }

    void SetPhoto(int index, const std::string& id, const std::vector<uint16_t>& counts)
    {
        m_photos[index].PhotoId = id;
        for (size_t j = 0; j < counts.size(); ++j)
            m_photos[index].Counts[j + 1] = counts[j];
    }

    void Write()
    {
        scan::WriteAndOpenReport({m_window, m_groups, m_photos, m_dataFolder, m_unreadPhotos, m_abandoned, &m_changes});
    }

    groups::GroupTable m_groups;
    scan::PhotoTable m_photos;
    int32_t m_unreadPhotos = 0;
    bool m_abandoned = false;
    scan::RunChanges m_changes;
};

TEST_F(Report, PageMatchesTheExpectedFileByteForByte)
{
    Write();
    EXPECT_EQ(WrittenPage(),
              ReadWholeFile(std::filesystem::path(QUILLMARK_SCAN_EXPECTED) / "results-all-filters.html"));
    // An ordinary page, readable by all.
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(HtmlFolder() / "results.html").permissions()), 0644u);

    // The rows come from the photo table: the service is asked nothing. Entries without a photo
    // or without awards are counted in the status too.
    EXPECT_TRUE(m_service.Requests().empty());
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Preparing results page (1 / 5)", "Preparing results page (2 / 5)",
                                                    "Preparing results page (3 / 5)", "Preparing results page (4 / 5)",
                                                    "Preparing results page (5 / 5)"}));
    ASSERT_EQ(m_window.Opened.size(), 1u);
    EXPECT_EQ(m_window.Opened[0], "file://" + m_dataFolder + "html/results.html");
    EXPECT_TRUE(m_window.Opened[0].starts_with("file:///"));
    EXPECT_FALSE(m_window.Opened[0].starts_with("file:////"));
}

TEST_F(Report, ClearedFiltersLeaveThePictureCellsAndTheSummary)
{
    for (bool& filter : m_window.StarsShown)
        filter = false;
    WriteWholeFile(HtmlFolder() / "footer.html", "");
    Write();
    EXPECT_EQ(WrittenPage(), ReadWholeFile(std::filesystem::path(QUILLMARK_SCAN_EXPECTED) / "results-no-filters.html"));
}

TEST_F(Report, EachGroupLineFollowsItsOwnIconsFilter)
{
    m_window.StarsShown[1] = false; // Second chance
    Write();
    const std::string page = WrittenPage();
    EXPECT_EQ(page.find("yellow.gif"), std::string::npos);
    EXPECT_NE(page.find("        <img alt=\"\" src=\"red.gif\"> Tom & Co = 1 (- / - / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("src=\"green.gif\"> Best Shots = 10"), std::string::npos);
}

TEST_F(Report, RaisingPhotosToCheckAddsOnlySkippedEntriesLoweringItDropsRows)
{
    const auto rows = [this] {
        const std::string page = WrittenPage();
        size_t count = 0;
        for (size_t at = page.find("    <tr>"); at != std::string::npos; at = page.find("    <tr>", at + 1))
            ++count;
        return count;
    };
    m_window.PhotosToCheckValue = 500;
    Write();
    EXPECT_EQ(Statuses().back(), "Preparing results page (500 / 500)");
    EXPECT_EQ(rows(), 2u);

    m_window.PhotosToCheckValue = 3;
    Write();
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(WrittenPage().find("Best Shots = 10 ("), std::string::npos);
}

TEST_F(Report, MissingTemplateRaisesAndLeavesTheEarlierPage)
{
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    for (const char* missing : {"header.html", "footer.html"}) {
        const std::string kept = ReadWholeFile(HtmlFolder() / missing);
        std::filesystem::remove(HtmlFolder() / missing);
        EXPECT_THROW(Write(), base::FileError) << missing;
        WriteWholeFile(HtmlFolder() / missing, kept);
        EXPECT_EQ(WrittenPage(), "earlier") << missing;
    }
    EXPECT_TRUE(m_window.Opened.empty());
}

TEST_F(Report, FailedWriteLeavesTheEarlierPageWhole)
{
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    // A file size limit makes the write fail part way, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Write(), base::FileError);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(WrittenPage(), "earlier");
    EXPECT_TRUE(m_window.Opened.empty());
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(HtmlFolder()))
        ++files;
    EXPECT_EQ(files, 3u) << "the temporary file was left behind";
}

} // namespace

namespace {

// A chart is SVG a browser draws as it stands: its elements balanced, a title first for those
// who cannot see it, bars as high as their share of the busiest week (a week with awards at
// least a pixel), and nothing that runs or loads.
TEST(AwardsPerWeekChart, IsPlainSvgWithATitleAndABarPerWeek)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::array<int, store::ChartWeeks> awards = {0, 1, 56, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    const std::string chart = scan::AwardsPerWeekChart("A <b>\"group\"</b>", awards, 1'700'000'000);

    net::XmlPullParser parser(chart);
    net::XmlPart part;
    std::vector<std::string> open;
    std::vector<std::pair<int, std::string>> bars; // height, title
    std::string firstChild, title;
    while (parser.Next(part)) {
        if (part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag) {
            EXPECT_TRUE(part.Name == "svg" || part.Name == "rect" || part.Name == "title") << part.Name;
            for (const auto& attribute : part.Attributes)
                EXPECT_TRUE(attribute.Name.find("href") == std::string::npos && !attribute.Name.starts_with("on"))
                    << attribute.Name;
            if (open.size() == 1 && firstChild.empty())
                firstChild = part.Name;
            if (part.Name == "rect" && part.Kind == net::XmlPartKind::StartTag)
                for (const auto& attribute : part.Attributes)
                    if (attribute.Name == "height")
                        bars.push_back({std::stoi(attribute.Value), ""});
            if (part.Kind == net::XmlPartKind::StartTag)
                open.push_back(part.Name);
        } else if (part.Kind == net::XmlPartKind::EndTag) {
            ASSERT_FALSE(open.empty());
            EXPECT_EQ(open.back(), part.Name);
            open.pop_back();
        } else if (part.Kind == net::XmlPartKind::Text && !open.empty() && open.back() == "title") {
            (open.size() == 2 ? title : bars.back().second) = part.Content;
        }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(firstChild, "title");
    EXPECT_EQ(title, "A <b>\"group\"</b>: awards per week over the last 12 weeks, oldest first: "
                     "3, 0, 0, 0, 0, 0, 0, 0, 0, 56, 1, 0");
    ASSERT_EQ(bars.size(), 12u);
    EXPECT_EQ(bars[0], std::make_pair(2, std::string("week up to 2023-08-29: 3")));
    EXPECT_EQ(bars[9], std::make_pair(28, std::string("week up to 2023-10-31: 56")));
    EXPECT_EQ(bars[10], std::make_pair(1, std::string("week up to 2023-11-07: 1")));
    EXPECT_EQ(bars[11], std::make_pair(0, std::string("week up to 2023-11-14: 0")));
}

} // namespace
