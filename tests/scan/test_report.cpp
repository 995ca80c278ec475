#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "base/Errors.h"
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
        scan::WriteAndOpenReport({m_window, m_groups, m_photos, m_dataFolder, m_unreadPhotos, m_abandoned, m_stopped,
                                  m_photosRead, m_photosAsked});
    }

    groups::GroupTable m_groups;
    scan::PhotoTable m_photos;
    int32_t m_unreadPhotos = 0;
    bool m_abandoned = false;
    bool m_stopped = false;
    int32_t m_photosRead = 0;
    int32_t m_photosAsked = 0;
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

// A stopped run's page is the page of the photos it read, with one line above the totals that
// says how far the run got; a Stop while it is prepared counts as well.
TEST_F(Report, StoppedRunsPageSaysHowFarTheRunGot)
{
    m_window.OnProcessPendingEvents = [this] { m_stopped = true; };
    m_photosRead = 3;
    m_photosAsked = 10;
    Write();

    std::string expected = ReadWholeFile(std::filesystem::path(QUILLMARK_SCAN_EXPECTED) / "results-all-filters.html");
    expected.insert(expected.find("<p>\r\n") + 5, "Stopped - 3 of 10 photos<br>\r\n");
    EXPECT_EQ(WrittenPage(), expected);
    EXPECT_EQ(m_window.Opened.size(), 1u);
    EXPECT_EQ(m_window.Progress,
              (std::vector<std::string>{"1/5 1 / 5", "2/5 2 / 5", "3/5 3 / 5", "4/5 4 / 5", "5/5 5 / 5"}));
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
