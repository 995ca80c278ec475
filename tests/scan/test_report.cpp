/*
 * Tests the results page, from the whole file on disk down to the functions that make its parts.
 * The Report fixture fills a group table, a photo table, the run's coverage and its changes with a
 * small known run; a test alters some of these, calls Write, and looks at the page, the window's
 * statuses or the opened address. ShippedTemplates does the same with the program's own templates
 * in place of the small ones. The language, the time zone and the file size limit belong to the
 * whole process, so tests that change them affect those that follow unless they put them back.
 */
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <sys/resource.h>

#include "ScanTestSupport.h"
#include "awards/AwardMatcher.h"
#include "base/Errors.h"
#include "base/Translation.h"
#include "net/XmlPullParser.h"
#include "report/CoverageBlock.h"
#include "report/ReportChanges.h"
#include "report/ReportTemplate.h"
#include "report/ResultsReport.h"

namespace {

// Marks a threshold the group does not have. The page shows it as a dash, as in "Best Shots = 10
// (10 / 7 / - )".
constexpr uint16_t None = 0xFFFF;

// The year counts from 1900 and the month from 0, so 2 is March. The remaining fields stay zero.
std::tm MarchFourteenth()
{
    std::tm time{};
    time.tm_year = 2025 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 14;
    time.tm_hour = 9;
    time.tm_min = 26;
    return time;
}

// The run gives every star once. Photo 101 has 8 of Best Shots, between 7 and 10, so a second
// chance, and 1 of Tom & Co, which has no thresholds, so red. Photo 104 has 10 of Best Shots,
// passed, and 1 of Bronze, its last chance. Entry 2 has awards but no photo and 103 has a photo
// but no awards, so neither gets a row.
class Report : public ScanTest {
protected:
    Report()
    {
        // The order gives the groups their numbers 1 to 4, which the counts given to SetPhoto
        // follow. The last two numbers are totals over the photos: Best Shots has 8 + 10 = 18
        // awards on 2 photos, without the 3 of the entry that has no photo.
        DefineGroup("Best Shots", 10, 7, None, 18, 2);
        DefineGroup("Tom & Co", None, None, None, 1, 1);
        DefineGroup("Bronze", 5, 3, 1, 1, 1);
        DefineGroup("Quiet", 1, None, None, 0, 0);
        // The 4 must match the groups defined above. The table has more room than the four entries
        // filled here, for the test that asks for 500.
        m_photos.Reset(4, 500);
        SetPhoto(1, "101", {8, 1, 0, 0});
        SetPhoto(2, "", {3, 0, 0, 0});
        SetPhoto(3, "103", {0, 0, 0, 0});
        SetPhoto(4, "104", {10, 0, 1, 0});
        // One more than the entries filled, so the statuses count to 5 and the last entry is a
        // blank one.
        m_window.PhotosToCheckValue = 5;
        // Four photos of a large album, read on 14 March 2025 at 09:26.
        m_coverage.UserId = "12345678@N00";
        m_coverage.Started = MarchFourteenth();
        m_coverage.PhotosScanned = 4;
        m_coverage.AlbumTotal = 2340;

        // As the listing wrote them; photo 104's information could not be read.
        m_photos[1].Details = {"Tom &amp; Jerry", "https://www.flickr.com/photos/someone/101/",
                               "https://live.staticflickr.com/1/101_s.jpg"};

        // Since the previous run: photo 101 fell from passed, 104 has its first Bronze award.
        // The charts' weeks end at the run's start, dated in UTC here.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        m_changes.RunStart = 1'700'000'000;
        // Stars are numbered from 1, passed, to 4, forget it. The pair is the earlier star and the
        // present one, and the first is empty where the photo had no award of the group before.
        m_changes.StarChanges = {{"101", "Best Shots", 1, 2}, {"104", "Bronze", std::nullopt, 3}};
        // Weeks run from the newest to the oldest, the reverse of how the chart draws them. Tom &
        // Co has twelve empty weeks, while Quiet has no entry at all.
        m_changes.AwardsPerWeek = {{"Best Shots", {3, 0, 4, 1, 0, 0, 0, 0, 0, 0, 2, 8}},
                                   {"Bronze", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                   {"Tom & Co", {}}};
    }

    // The next group, number GroupCount() + 1.
    void DefineGroup(const std::string& name, uint16_t r, uint16_t s, uint16_t l, int32_t awards, int32_t photos)
    {
        // The marker is the name itself, so a comment with just the name counts as an award of the
        // group. GroupCount is read after AddGroup has raised it, which makes the new group's
        // totals land under its own number; number 0 is not used.
        auto& group = m_groups.AddGroup();
        group.Name = name;
        group.Marker = name;
        group.Required = r;
        group.SecondChance = s;
        group.LastChance = l;
        m_counts[m_groups.GroupCount()] = {awards, photos};
    }

    void SetPhoto(int index, const std::string& id, const std::vector<uint16_t>& counts)
    {
        // The first count belongs to group 1, hence the j + 1. Groups beyond the given counts are
        // not touched.
        m_photos[index].PhotoId = id;
        for (size_t j = 0; j < counts.size(); ++j)
            m_photos[index].Counts[j + 1] = counts[j];
    }

    void Write()
    {
        // Takes the fixture's members as they are at the call, so a test changes them first and
        // may write again, which replaces the earlier page.
        report::WriteAndOpenReport({m_window, m_groups, m_counts, m_photos, m_dataFolder, m_unreadPhotos, m_abandoned,
                                    m_coverage, m_stopRequested, m_changes, m_pools});
    }

    groups::GroupTable m_groups;
    awards::GroupCounts m_counts;
    awards::PhotoTable m_photos;
    int32_t m_unreadPhotos = 0;
    std::atomic<bool> m_abandoned = false;
    report::ReportCoverage m_coverage;
    std::atomic<bool> m_stopRequested = false; // a Stop while the rows are made
    report::RunChanges m_changes;
    // Null means that no pools were read, and the page then has neither a ready block nor pool
    // notes on its lines. It does not own what it points to.
    const report::PoolReport* m_pools = nullptr;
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
    // The data folder starts with a slash, which gives the address its third one, and ends with a
    // slash before "html". The last check would catch a fourth slash added in front.
    EXPECT_EQ(m_window.Opened[0], "file://" + m_dataFolder + "html/results.html");
    EXPECT_TRUE(m_window.Opened[0].starts_with("file:///"));
    EXPECT_FALSE(m_window.Opened[0].starts_with("file:////"));
}

// A stopped run's page is the page of the photos it read, with one line above the totals that
// says how far the run got; a Stop while it is prepared counts as well.
TEST_F(Report, StoppedRunsPageSaysHowFarTheRunGot)
{
    // The Stop comes with the first progress shown, while rows are being made. The page must tell
    // of it, yet still be finished: the progress runs on to 5/5.
    m_window.OnShowProgress = [this] { m_stopRequested = true; };
    m_coverage.PhotosAsked = 10;
    Write();

    // The expected page is the ordinary one with two lines put in, so anything else a stop changed
    // would show up. The 5 is the length of "<p>" with its line end, which places the first line
    // at the head of the totals; the second follows the line on changes.
    std::string expected = ReadWholeFile(std::filesystem::path(QUILLMARK_SCAN_EXPECTED) / "results-all-filters.html");
    expected.insert(expected.find("<p>\r\n") + 5, "Stopped - 4 of 10 photos<br>\r\n");
    const std::string positions = "        <a href=\"#first-change\">2 lines changed</a><br>\r\n";
    expected.insert(expected.find(positions) + positions.size(),
                    "        Stopped before the end: the report covers the photos scanned until then<br>\r\n");
    EXPECT_EQ(WrittenPage(), expected);
    EXPECT_EQ(m_window.Opened.size(), 1u);
    EXPECT_EQ(m_window.Progress,
              (std::vector<std::string>{"1/5 1 / 5", "2/5 2 / 5", "3/5 3 / 5", "4/5 4 / 5", "5/5 5 / 5"}));
}

TEST_F(Report, ClearedFiltersLeaveThePictureCellsAndTheSummary)
{
    // By reference, so that the window's own filters are cleared and not copies of them.
    for (bool& filter : m_window.StarsShown)
        filter = false;
    // An empty footer is a valid template, unlike a missing one, which raises.
    WriteWholeFile(HtmlFolder() / "footer.html", "");
    Write();
    EXPECT_EQ(WrittenPage(), ReadWholeFile(std::filesystem::path(QUILLMARK_SCAN_EXPECTED) / "results-no-filters.html"));
}

// Photo 101 has a yellow and a red line. With the second chance off it loses the yellow one and
// keeps its row for the red one, while photo 104's green line is not touched.
TEST_F(Report, EachGroupLineFollowsItsOwnIconsFilter)
{
    m_window.StarsShown[1] = false; // Second chance
    Write();
    const std::string page = WrittenPage();
    EXPECT_EQ(page.find("yellow.gif"), std::string::npos);
    EXPECT_NE(page.find("        <img alt=\"\" src=\"red.gif\"> Tom & Co = 1 (- / - / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("src=\"green.gif\"> Best Shots = 10"), std::string::npos);
}

// A reply the size cap admits may hold millions of comments: a count past 16 bits keeps its row,
// its number and its star.
TEST_F(Report, CountsPastSixteenBitsKeepTheirRowAndStar)
{
    // Room for just the two photos the matcher will start; the entries from the fixture are gone.
    m_photos.Reset(4, 2);
    awards::AwardMatcher matcher(m_groups, m_counts, m_photos, [this] { return m_window.IgnoresRefinements(); });
    matcher.StartRun();
    // Cut to 16 bits, 65536 would be 0 and lose its row, and 65537 would be 1 and lose its star.
    // Both must still pass the threshold of 10.
    for (const int awards : {65536, 65537}) {
        // StartPhoto gives the index of the entry that the following matches count into, so the id
        // must be set on that one.
        m_photos[matcher.StartPhoto()].PhotoId = std::to_string(awards);
        for (int i = 0; i < awards; ++i)
            matcher.MatchComment("Best Shots");
    }
    Write();
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("src=\"green.gif\"> Best Shots = 65536 (10 / 7 / - )<br>"), std::string::npos);
    EXPECT_NE(page.find("src=\"green.gif\"> Best Shots = 65537 (10 / 7 / - )<br>"), std::string::npos);
    // 65536 + 65537, so the run's total is not cut either.
    EXPECT_EQ(matcher.AwardTotal(), 131073);
}

TEST_F(Report, PhotosToCheckAddsLeftOutEntriesOrDropsRows)
{
    // Counts rows by their opening tag with its four blanks, in the page as last written.
    const auto rows = [this] {
        const std::string page = WrittenPage();
        size_t count = 0;
        for (size_t at = page.find("    <tr>"); at != std::string::npos; at = page.find("    <tr>", at + 1))
            ++count;
        return count;
    };
    // Entries 5 to 500 are blank. They count in the status but add no rows, so photos 101 and 104
    // remain the only two.
    m_window.PhotosToCheckValue = 500;
    Write();
    EXPECT_EQ(Statuses().back(), "Preparing results page (500 / 500)");
    EXPECT_EQ(rows(), 2u);

    // With 3 entries photo 104, the fourth, falls out, and with it the only line with 10 of Best
    // Shots.
    m_window.PhotosToCheckValue = 3;
    Write();
    EXPECT_EQ(rows(), 1u);
    EXPECT_EQ(WrittenPage().find("Best Shots = 10 ("), std::string::npos);
}

// The page from the templates that ship with the program, in the window's language.
class ShippedTemplates : public Report {
protected:
    ShippedTemplates()
    {
        // The fixture below has already put small templates in the folder, and without
        // overwrite_existing the copy would fail on them.
        for (const char* file : {"header.html", "footer.html"})
            std::filesystem::copy_file(std::filesystem::path(QUILLMARK_PROGRAM_FOLDER) / "html" / file,
                                       HtmlFolder() / file, std::filesystem::copy_options::overwrite_existing);
    }
    // The loaded language holds for the whole process. Unloading it here also covers a test that
    // ended early at a failed assertion.
    ~ShippedTemplates() override { base::UnloadTranslation(); }

    // The rows and the totals: the part the page's top and the footer stand around.
    static std::string RowsAndTotals(const std::string& page)
    {
        // Starts at the first row whose cell has a style and ends at the first closing paragraph
        // after it. If either is missing the result is empty, which callers must check before
        // comparing two of them.
        const size_t start = page.find("    <tr>\r\n      <td style");
        const size_t end = page.find("</p>\r\n", start);
        return start == std::string::npos || end == std::string::npos ? "" : page.substr(start, end - start);
    }

    static size_t Count(const std::string& page, const std::string& text)
    {
        size_t count = 0;
        for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ShippedTemplates, PageWordsAndCoverageFillTheirPlaces)
{
    Write();
    const std::string page = WrittenPage();
    // Double braces left in the page would mean a placeholder of the shipped templates that nobody
    // fills.
    EXPECT_EQ(page.find("{{"), std::string::npos) << page;
    for (
        const char* text : {
            "<html lang=\"en\">\r\n",
            "<title>Quillmark - award results</title>\r\n",
            "<h1>Award results</h1>\r\n",
            "<div class=\"coverage\">\r\nUser ID: 12345678@N00<br>\r\nScan of 2025-03-14 09:26<br>\r\n"
            "Photos 1 to 4 of 2,340 \u2014 1 without an award<br>\r\n<a href=\"#first-change\">2 lines changed</a><br>\r\n"
            "</div>\r\n",
            "<th>Photo</th>",
            "<th>Awards per group (required / second chance / last chance)</th>",
            "content: \"Totals per group\";",
            "  Written by Quillmark. In brackets:",
        }) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    // Placed above the table, the coverage is no row of it.
    EXPECT_EQ(page.find("<tr class=\"coverage\">"), std::string::npos);
    EXPECT_LT(page.find("<div class=\"coverage\">"), page.find("<table"));

    // Rows and totals are those of any other template, byte for byte.
    const std::string rows = RowsAndTotals(page);
    // Without this, two pages lacking the part would compare as equal empty texts.
    EXPECT_FALSE(rows.empty());
    // Replaces the shipped templates with the small ones, so the second page differs around the
    // rows but must not differ in them.
    WriteSmallReportTemplates(m_folder);
    Write();
    EXPECT_EQ(RowsAndTotals(WrittenPage()), rows);
}

TEST_F(ShippedTemplates, LegendShowsTheStarsTheFiltersLetIn)
{
    // Shown is in the order of the window's filters: passed, second chance, last chance, forget
    // it. The texts begin inside the image's address and run to the star's name, so picture and
    // word are checked as a pair.
    const struct {
        std::array<bool, 4> Shown;
        std::vector<std::string> Legend;
    } cases[] = {
        {{true, true, true, true},
         {"green.gif\"> Passed", "yellow.gif\"> Second chance", "purple.gif\"> Last chance", "red.gif\"> Forget it"}},
        {{true, false, true, false}, {"green.gif\"> Passed", "purple.gif\"> Last chance"}},
        {{false, false, false, true}, {"red.gif\"> Forget it"}},
        {{false, false, false, false}, {}},
    };
    for (const auto& c : cases) {
        std::copy(c.Shown.begin(), c.Shown.end(), m_window.StarsShown);
        Write();
        const std::string page = WrittenPage();
        const size_t start = page.find("<div class=\"legend\">"), end = page.find("</div>", start);
        // A missing legend leaves both positions at npos, and this stops the test before the cut.
        ASSERT_NE(end, std::string::npos);
        const std::string legend = page.substr(start, end - start);
        // The number of spans rules out extra stars; the loop after it only proves that the wanted
        // ones are there.
        EXPECT_EQ(Count(legend, "<span>"), c.Legend.size()) << legend;
        for (const std::string& star : c.Legend)
            EXPECT_NE(legend.find("  <span><img alt=\"\" src=\"" + star + "</span>"), std::string::npos) << star;
    }
}

TEST_F(ShippedTemplates, InItalianThePageSpeaksItalian)
{
    // An empty result means the language was loaded. The rest makes no sense without it, hence the
    // assertion that ends the test.
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_FOLDER, "it_IT"), std::nullopt);
    m_window.StarsShown[3] = false; // Forget it: photo 101's "Tom & Co" line
    Write();
    const std::string page = WrittenPage();
    // Besides the words, the number takes the Italian point, 2.340, and the hidden red line is
    // told in the singular. The date keeps its form.
    for (const char* text : {
             "<html lang=\"it\">",
             "<title>Quillmark - risultati dei premi</title>",
             "<h1>Risultati dei premi</h1>",
             "<span><img alt=\"\" src=\"green.gif\"> Superato</span>",
             "ID utente: 12345678@N00<br>\r\nScansione del 2025-03-14 09:26<br>\r\n"
             "Foto da 1 a 4 di 2.340 \u2014 1 senza premi<br>\r\n<a href=\"#first-change\">2 righe cambiate</a><br>\r\n"
             "Nascoste dai filtri: Lascia perdere (1 riga)<br>\r\n</div>",
             "<th>Foto</th>",
             "<th>Premi per gruppo (richiesti / seconda possibilità / ultima possibilità)</th>",
             "content: \"Totali per gruppo\";",
             "  Scritto da Quillmark.",
         }) {
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    // A hidden star is gone from the legend as well as from the rows.
    EXPECT_EQ(page.find("red.gif"), std::string::npos);
    // "Photo<" has the bracket so that it only finds the word at the end of an element, such as
    // the column's heading.
    for (const char* english : {"Award results", "Passed", "Photo<", "Totals per group", "Written by"})
        EXPECT_EQ(page.find(english), std::string::npos) << english;
}

// The ready block stands between the legend and the table; without links its place leaves no trace.
TEST_F(ShippedTemplates, ReadyBlockTakesItsPlaceOnlyWhenLinked)
{
    // With no pools the legend's end is followed directly by the template's next comment, so not
    // even an empty line marks the unused place.
    Write();
    const std::string unlinked = WrittenPage();
    EXPECT_NE(unlinked.find("</div>\r\n<!-- Quillmark writes one row"), std::string::npos) << unlinked;

    // The first part holds the groups of the ready block, the second the state of a photo in a
    // group, found by photo id and group name.
    const report::PoolReport pools{{{"Best Shots", "No limit", {}}},
                                   {{{"101", "Best Shots"}, {store::PoolState::InPool, {}}}}};
    // Points to a local of this test, so the page must be written while pools still exists.
    m_pools = &pools;
    Write();
    const std::string page = WrittenPage();
    EXPECT_EQ(page.find("{{"), std::string::npos);
    const size_t ready = page.find("<div id=\"ready\">");
    // A missing block would give npos and pass this comparison, but then fail the next one.
    EXPECT_GT(ready, page.find("<div class=\"legend\">"));
    EXPECT_LT(ready, page.find("<table class=\"results\">"));
    EXPECT_EQ(page.find("<tr class=\"ready\">"), std::string::npos);
    // The note on the pool comes after the change, at the end of the same line.
    EXPECT_NE(page.find("Best Shots = 8 (10 / 7 / - ) <span class=\"change\" id=\"first-change\">second chance, was: "
                        "passed</span> <span class=\"pool\">in pool</span><br>"),
              std::string::npos)
        << page;
}

// Checks the lines alone, without a page around them. They come in a fixed order: whose, when,
// which photos, changes, what the filters hid, and the stop.
TEST_F(Report, CoverageSaysWhoseWhenWhichAndWhatWasHidden)
{
    const auto started = MarchFourteenth();
    const std::string when = "Scan of 2025-03-14 09:26<br>";
    const struct {
        const char* Name;
        report::ReportCoverage Coverage;
        int32_t InReport;
        // Lines hidden per star, in the order of the filters, then the photos hidden whole. Stars
        // with 0 are not named, so {1, 0, 1, 0} names just Passed and Last chance.
        report::HiddenByFilters Hidden;
        std::vector<std::string> Lines;
        // Photos without awards, then changed lines. The default of zeros adds no text, so rows
        // can leave it out. In the coverage, the number after the date is the first photo's place
        // in the album: 101 with 100 photos in the report gives 101 to 101 + 100 - 1 = 200.
        report::RowFindings Findings = {};
    } cases[] = {
        {"album range",
         {"12345678@N00", "", started, 101, 100, 2340, false},
         100,
         {},
         {"User ID: 12345678@N00<br>", when, "Photos 101 to 200 of 2,340<br>"}},
        {"one photo of the album",
         {"12345678@N00", "", started, 1234567, 1, 1234567, false},
         1,
         {},
         {"User ID: 12345678@N00<br>", when, "Photo 1,234,567 of 1,234,567<br>"}},
        {"nothing read",
         {"12345678@N00", "", started, 1, 0, 5, false},
         0,
         {},
         {"User ID: 12345678@N00<br>", when, "No photo scanned<br>"}},
        {"a single photo, escaped",
         {"", "https://www.flickr.com/photos/a/1?x=\"<b>\"&y", started, 1, 1, 0, false},
         1,
         {},
         {"Single photo: https://www.flickr.com/photos/a/1?x=&quot;&lt;b&gt;&quot;&y<br>", when}},
        {"a user id that is markup",
         {"<script>{{title}}", "", started, 1, 2, 2, false},
         2,
         {},
         {"User ID: &lt;script&gt;{{title}}<br>", when, "Photos 1 to 2 of 2<br>"}},
        {"one of each hidden",
         {"1@N00", "", started, 1, 3, 3, false},
         3,
         {{1, 0, 1, 0}, 1},
         {"User ID: 1@N00<br>", when, "Photos 1 to 3 of 3<br>",
          "Hidden by the filters: Passed (1 line), Last chance (1 line)<br>",
          "1 photo not shown: the filters hide all its lines<br>"}},
        {"many hidden",
         {"1@N00", "", started, 1, 3, 3, false},
         3,
         {{0, 2, 0, 1234}, 2},
         {"User ID: 1@N00<br>", when, "Photos 1 to 3 of 3<br>",
          "Hidden by the filters: Second chance (2 lines), Forget it (1,234 lines)<br>",
          "2 photos not shown: the filters hide all their lines<br>"}},
        {"stopped",
         {"1@N00", "", started, 1, 37, 100, true},
         37,
         {},
         {"User ID: 1@N00<br>", when, "Photos 1 to 37 of 100<br>",
          "Stopped before the end: the report covers the photos scanned until then<br>"}},
        {"photos without awards, lines changed, before what the filters hid",
         {"1@N00", "", started, 1, 10, 150, false},
         10,
         {{1, 0, 0, 0}, 0},
         {"User ID: 1@N00<br>", when, "Photos 1 to 10 of 150 \u2014 2 without awards<br>",
          "<a href=\"#first-change\">5 lines changed</a><br>", "Hidden by the filters: Passed (1 line)<br>"},
         {2, 5}},
        {"one of each",
         {"1@N00", "", started, 1, 10, 150, false},
         10,
         {},
         {"User ID: 1@N00<br>", when, "Photos 1 to 10 of 150 \u2014 1 without an award<br>",
          "<a href=\"#first-change\">1 line changed</a><br>"},
         {1, 1}},
        {"a single photo's changed line",
         {"", "https://www.flickr.com/photos/a/1", started, 1, 1, 0, false},
         1,
         {},
         {"Single photo: https://www.flickr.com/photos/a/1<br>", when,
          "<a href=\"#first-change\">1 line changed</a><br>"},
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(report::CoverageLines(c.Coverage, c.InReport, c.Hidden, c.Findings), c.Lines);
    }
}

TEST_F(Report, CoverageInItalianHasItsPluralsAndNumbers)
{
    // Here the short name "it" is enough, where the page's test asks for "it_IT".
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_FOLDER, "it"), std::nullopt);
    const report::ReportCoverage stopped{"1@N00", "", MarchFourteenth(), 1001, 1, 12000, true};
    const report::ReportCoverage single{"", "https://www.flickr.com/photos/a/1", MarchFourteenth(), 1, 1, 0, false};
    // "Foto" is the same for one and many, so the plural shows in the verb: "mostrata" for 1,
    // "mostrate" for 3.
    EXPECT_EQ(report::CoverageLines(stopped, 1, {{1, 0, 0, 2}, 1}),
              (std::vector<std::string>{
                  "ID utente: 1@N00<br>", "Scansione del 2025-03-14 09:26<br>", "Foto 1.001 di 12.000<br>",
                  "Nascoste dai filtri: Superato (1 riga), Lascia perdere (2 righe)<br>",
                  "1 foto non mostrata: i filtri ne nascondono tutte le righe<br>",
                  "Interrotta prima della fine: il rapporto comprende le foto analizzate fino ad allora<br>"}));
    EXPECT_EQ(report::CoverageLines(single, 1, {{}, 3}),
              (std::vector<std::string>{"Foto singola: https://www.flickr.com/photos/a/1<br>",
                                        "Scansione del 2025-03-14 09:26<br>",
                                        "3 foto non mostrate: i filtri ne nascondono tutte le righe<br>"}));
    // The range's end follows the number in the report, not the photos scanned: 1001 + 3 - 1 =
    // 1003, though the coverage itself says 1 was scanned.
    EXPECT_EQ(report::CoverageLines(stopped, 3, {}, {2, 1234}),
              (std::vector<std::string>{"ID utente: 1@N00<br>", "Scansione del 2025-03-14 09:26<br>",
                                        "Foto da 1.001 a 1.003 di 12.000 \u2014 2 senza premi<br>",
                                        "<a href=\"#first-change\">1.234 righe cambiate</a><br>",
                                        "Interrotta prima della fine: il rapporto comprende le foto analizzate "
                                        "fino ad allora<br>"}));
    // The separator comes from the loaded language, with no argument for it.
    EXPECT_EQ(report::GroupedNumber(1234567), "1.234.567");
    // The language outlives the test, and the tests that follow expect English words and commas.
    base::UnloadTranslation();
}

TEST(GroupedNumber, GroupsThousands)
{
    // The edges are the lengths around a full group of three: 999 has no comma, 1000 has its
    // first, and 123456 must not begin with one. The minus sign is not counted as a digit.
    const struct {
        int64_t Number;
        const char* Text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {12345, "12,345"},
                 {123456, "123,456"},
                 {1234567, "1,234,567"},
                 {-1234, "-1,234"}};
    for (const auto& c : cases)
        EXPECT_EQ(report::GroupedNumber(c.Number), c.Text);
}

TEST(FillTemplate, PutsEachKnownNameInItsPlaceOnce)
{
    // The coverage's text looks like a placeholder itself, which shows whether filled text is read
    // again.
    const report::TemplateTexts texts = {{"title", "Results"}, {"coverage", "{{title}}"}, {"empty", ""}};
    // What is not exactly a known name between double braces stays as written: an unknown name, an
    // empty one, one with blanks around it, or one never closed. Of three braces the inner two
    // count, and the outer stays. A known name with an empty text disappears.
    const struct {
        const char* Text;
        const char* Filled;
    } cases[] = {
        {"<title>{{title}}</title>", "<title>Results</title>"},
        {"{{title}}{{title}}", "ResultsResults"},
        {"{{coverage}}", "{{title}}"}, // what is put in is not read again
        {"a{{empty}}b", "ab"},
        {"{{unknown}} {{title}}", "{{unknown}} Results"},
        {"{{{title}}}", "{Results}"},
        {"{{title", "{{title"},
        {"{{}} {{ title }}", "{{}} {{ title }}"},
        {"no placeholder", "no placeholder"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::FillTemplate(c.Text, texts), c.Filled) << c.Text;
    // Places must agree with FillTemplate on what a placeholder is: an unclosed one counts as
    // absent, or the coverage would be neither filled in nor given its row.
    EXPECT_TRUE(report::Places("<div>{{coverage}}</div>", "coverage"));
    EXPECT_FALSE(report::Places("<div>{{coverage}</div>", "coverage"));
}

// A template of the user's own, restyled before the placeholders existed, still makes a whole
// page: its texts stay as written and the coverage comes as the first row (the expected pages
// above); one that places the coverage in its footer gets no such row.
TEST_F(Report, ATemplatePlacingTheCoverageInItsFooterGetsNoRow)
{
    // Written with bare line feeds, while the page is expected with carriage returns too, so the
    // template's line ends are changed on the way.
    WriteWholeFile(HtmlFolder() / "footer.html", "<div>\n{{coverage}}\n</div>\n</html>\n");
    Write();
    const std::string page = WrittenPage();
    EXPECT_EQ(page.find("<tr class=\"coverage\">"), std::string::npos);
    // After the totals and the charts, where the footer begins.
    EXPECT_NE(page.find("</div>\r\n<div>\r\nUser ID: 12345678@N00<br>\r\n", page.rfind("</p>")), std::string::npos)
        << page;
    // The coverage is filled into the middle of the footer, and the template's own closing lines
    // must still follow it to the very end of the page.
    EXPECT_TRUE(page.ends_with("Photos 1 to 4 of 2,340 \u2014 1 without an award<br>\r\n<a "
                               "href=\"#first-change\">2 lines changed</a><br>\r\n</div>\r\n</html>\r\n\r\n"))
        << page;
}

TEST_F(Report, APhotoWhoseLinesAreAllHiddenHasNoRow)
{
    // Photo 101 shows a second chance and a red line, photo 104 a green and a purple one.
    const struct {
        std::array<bool, 4> Shown;
        // The titles of the rows that remain, in order. Photo 104 has no details, so its title is
        // empty; an empty text is therefore a row, and an empty list means no rows.
        std::vector<std::string> Photos;
    } cases[] = {
        {{true, true, true, true}, {"Tom &amp; Jerry", ""}},
        {{false, true, false, false}, {"Tom &amp; Jerry"}},
        {{true, false, false, false}, {""}},
        {{false, false, false, false}, {}},
    };
    for (const auto& c : cases) {
        std::copy(c.Shown.begin(), c.Shown.end(), m_window.StarsShown);
        Write();
        const std::string page = WrittenPage();
        // Each row's title follows the one line that starts with ten blanks and "<br>".
        const std::string titleLine = "\r\n          <br>";
        std::vector<std::string> titles;
        // Cuts each title from behind the marker up to the link's end. The search moves on by one
        // character, which is enough since the marker cannot overlap itself.
        for (size_t at = page.find(titleLine); at != std::string::npos; at = page.find(titleLine, at + 1)) {
            const size_t title = at + titleLine.size();
            titles.push_back(page.substr(title, page.find("</a>", title) - title));
        }
        EXPECT_EQ(titles, c.Photos) << page;
    }
}

TEST_F(Report, MissingTemplateRaisesAndLeavesTheEarlierPage)
{
    // The earlier page is what must survive: the templates have to be read before the old file is
    // replaced.
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    for (const char* missing : {"header.html", "footer.html"}) {
        // Kept and put back below, so that in each round only one template is missing and the
        // second round does not fail because of the first.
        const std::string kept = ReadWholeFile(HtmlFolder() / missing);
        std::filesystem::remove(HtmlFolder() / missing);
        EXPECT_THROW(Write(), base::FileError) << missing;
        WriteWholeFile(HtmlFolder() / missing, kept);
        EXPECT_EQ(WrittenPage(), "earlier") << missing;
    }
    // After a failed write the browser must not be shown the old page as if it were the new one.
    EXPECT_TRUE(m_window.Opened.empty());
}

// Who gave a line's awards: each member once with their count, by name or else id, a member
// known the same across photos.
TEST_F(Report, GivenByNamesEachMemberOnceWithTheirAwards)
{
    m_photos.Reset(4, 2);
    m_groups.SetRulesInUse(true);
    awards::AwardMatcher matcher(m_groups, m_counts, m_photos, [this] { return m_window.IgnoresRefinements(); });
    matcher.StartRun();
    m_photos[matcher.StartPhoto()].PhotoId = "1";
    // The pair is the member's id and name. Anna's two awards become "anna (2)", while a single
    // award has no number.
    for (const char* member : {"anna", "bob", "anna"})
        matcher.MatchComment("Best Shots", 0, {"", member});
    // Without a name the id stands in.
    matcher.MatchComment("Best Shots", 0, {"9@N00", ""});
    m_photos[matcher.StartPhoto()].PhotoId = "2";
    // Bob gave one award on each photo. The count is per photo and line, so he appears here as
    // "bob" and not "bob (2)".
    matcher.MatchComment("Best Shots", 0, {"", "bob"});
    Write();
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("<span title=\"Given by: anna (2), bob, 9@N00\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<span title=\"Given by: bob\">"), std::string::npos) << page;
}

TEST_F(Report, FailedWriteLeavesTheEarlierPageWhole)
{
    // The old page is longer than nothing and shorter than the limit below, so any loss or part of
    // a new page would show.
    WriteWholeFile(HtmlFolder() / "results.html", "earlier");
    // A file size limit makes the write fail part way, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit is saved first, because it holds for the whole process and would make later tests'
    // writes fail too. The signal that comes with it is ignored above, since by default it ends
    // the process instead of letting the write return an error.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // An expectation and not an assertion, so that limit and handler are put back even when it
    // fails.
    EXPECT_THROW(Write(), base::FileError);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(WrittenPage(), "earlier");
    EXPECT_TRUE(m_window.Opened.empty());
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(HtmlFolder()))
        ++files;
    // The header, the footer and the earlier page; a fourth file would be the unfinished new one.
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
    // Newest week first: none this week, 1 the week before, 56 before that, and 3 in the oldest.
    // The time zone is set above because the run's start falls late on 14 November 2023 in UTC,
    // and further east would already be dated the 15th.
    const std::array<int, store::ChartWeeks> awards = {0, 1, 56, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    const std::string chart = report::AwardsPerWeekChart("A <b>\"group\"</b>", awards, 1'700'000'000);

    net::XmlPullParser parser(chart);
    net::XmlPart part;
    // The elements now open, outermost first. Start tags push and end tags must match the last
    // one, so an empty list at the end proves the chart balanced. Empty tags never enter it,
    // having no end tag.
    std::vector<std::string> open;
    std::vector<std::pair<int, std::string>> bars; // height, title
    std::string firstChild, title;
    while (parser.Next(part)) {
        if (part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag) {
            EXPECT_TRUE(part.Name == "svg" || part.Name == "rect" || part.Name == "title") << part.Name;
            for (const auto& attribute : part.Attributes)
                EXPECT_TRUE(attribute.Name.find("href") == std::string::npos && !attribute.Name.starts_with("on"))
                    << attribute.Name;
            // One open element means directly inside the svg. The check comes before the push
            // below, or the element would count itself as its parent.
            if (open.size() == 1 && firstChild.empty())
                firstChild = part.Name;
            // Only a rect with content is taken as a week's bar, since its title is inside it. The
            // title's text comes later and is filled in below: at depth 2 it is the chart's own,
            // deeper it belongs to the last bar.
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
    // The parser gives the text back unescaped, so the group's name must appear exactly as it was
    // passed in, markup and quotes included.
    EXPECT_EQ(title, "A <b>\"group\"</b>: awards per week over the last 12 weeks, oldest first: "
                     "3, 0, 0, 0, 0, 0, 0, 0, 0, 56, 1, 0");
    // Weeks without awards keep a bar of height 0, so there are twelve whatever the numbers.
    ASSERT_EQ(bars.size(), 12u);
    // The busiest week, 56, is 28 high, so 3 awards give 3 * 28 / 56 = 1.5, drawn as 2, and 1
    // award gives 0.5, drawn as 1. The bars are in reverse order of the array: bars[9] is
    // awards[2]. The first bar's week ends 11 weeks before the run's start.
    EXPECT_EQ(bars[0], std::make_pair(2, std::string("week up to 2023-08-29: 3")));
    EXPECT_EQ(bars[9], std::make_pair(28, std::string("week up to 2023-10-31: 56")));
    EXPECT_EQ(bars[10], std::make_pair(1, std::string("week up to 2023-11-07: 1")));
    EXPECT_EQ(bars[11], std::make_pair(0, std::string("week up to 2023-11-14: 0")));
}

} // namespace
