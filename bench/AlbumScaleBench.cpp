// A 20,000-photo album against the local stand-in: the calls and time of its first whole scan
// and of a repeat run, and the time of writing a report of 20,000 rows against one of 10,000.
// The pauses after the calls are recorded, not slept, and the clock moves on by them, so the
// key's hourly limit passes as it would, in no time.
#include <atomic>
#include <memory>

#include "Bench.h"
#include "ScanFixture.h"
#include "report/ResultsReport.h"

namespace bench {

namespace {

constexpr int Photos = 20000;

struct CountedRun {
    size_t Calls = 0, Listing = 0, Comments = 0, Changes = 0;
    double Seconds = 0;
    bool Done = false;
};

std::string Describe(const CountedRun& run)
{
    return std::to_string(run.Calls) + " calls (" + std::to_string(run.Listing) + " listing, " +
           std::to_string(run.Changes) + " changes, " + std::to_string(run.Comments) + " comment lists), " +
           std::to_string(run.Seconds) + " s";
}

// Seconds of writing the report of a run whose `rows` photos each have awards of every group.
double ReportSeconds(int rows)
{
    DataFolderFixture folder;
    groups::GroupTable groups;
    FillBenchGroups(groups);
    awards::GroupCounts counts;
    counts.Reset(groups.GroupCount());
    awards::PhotoTable photos;
    photos.Reset(groups.GroupCount(), rows);
    for (int i = 1; i <= rows; ++i) {
        awards::PhotoEntry& photo = photos[i];
        photo.PhotoId = std::to_string(53000000000 + i);
        photo.Details = {"Photo " + std::to_string(i), "https://www.flickr.com/photos/bench/" + photo.PhotoId + "/",
                         "https://live.staticflickr.com/65535/" + photo.PhotoId + "_0123456789_s.jpg"};
        for (int j = 1; j <= groups.GroupCount(); ++j) {
            photo.Counts[static_cast<size_t>(j)] = 1 + (i + j) % 9;
            counts[j].AwardCount += photo.Counts[static_cast<size_t>(j)];
            ++counts[j].PhotoCount;
        }
    }
    RecordingWindow window;
    window.PhotosToCheckValue = 0;
    const std::atomic<bool> abandoned = false;
    report::ReportCoverage coverage;
    coverage.UserId = BenchUser;
    coverage.PhotosAsked = coverage.PhotosScanned = coverage.AlbumTotal = rows;
    const report::RunChanges changes;
    // The fastest of five, as a page this short is timed in tenths of a second on a busy machine;
    // the window's records of the previous page go first, as a real window keeps none.
    return FastestSeconds(5, [&] {
        window.Events.clear();
        window.Progress.clear();
        report::WriteAndOpenReport(
            {window, groups, counts, photos, folder.Path(), 0, abandoned, coverage, abandoned, changes});
    });
}

} // namespace

std::vector<Ratio> MeasureWholeAlbum()
{
    AlbumService service(Photos);
    const auto bench = std::make_unique<BenchRun>(service, 1, 0);
    RecordingWindow& window = bench->Window();
    const HoursPassInSleeps hours;
    const auto counted = [&] {
        service.ClearCalls();
        CountedRun result;
        result.Seconds = FastestSeconds(1, [&] { bench->Run().StartScan(); });
        result.Calls = service.Calls();
        result.Listing = service.Calls("flickr.photos.search");
        result.Changes = service.Calls("flickr.photos.recentlyUpdated");
        result.Comments = service.Calls("flickr.photos.comments.getList");
        result.Done = window.Status == "Done";
        return result;
    };
    const CountedRun first = counted();
    // The repeat asks for the newest 500, one listing page.
    window.PhotosToCheckValue = 500;
    const CountedRun repeat = counted();

    if (!first.Done || !repeat.Done || first.Comments != Photos)
        return {{"album of 20,000", 0, "", "a run did not complete: " + Describe(first), false}};
    const double wall = repeat.Seconds / first.Seconds;
    const size_t expected = Photos + first.Listing + 1;
    return {
        {"20,000-photo album: calls of a repeat run of the unchanged album, the newest 500 asked", double(repeat.Calls),
         "<= 3", Describe(repeat), repeat.Calls <= 3},
        {"20,000-photo album: wall time of that repeat run / the first whole scan's, pauses off", wall, "", "", true},
        {"20,000-photo album: calls of the first whole scan, All (photos + listing pages + 1 = " +
             std::to_string(expected) + ")",
         double(first.Calls), std::to_string(expected), Describe(first), first.Calls == expected},
    };
}

std::vector<Ratio> MeasureReportWriting()
{
    const double tenThousand = ReportSeconds(Photos / 2);
    const double twentyThousand = ReportSeconds(Photos);
    const double report = twentyThousand / tenThousand;
    return {{"report: writing 20,000 rows / 10,000 rows", report, "<= 2.2",
             std::to_string(tenThousand) + " s and " + std::to_string(twentyThousand) + " s", report <= 2.2}};
}

} // namespace bench
