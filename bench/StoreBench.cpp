// Repeat runs of a 500-photo album with the store in the data folder, against the local
// stand-in: the first run reads every photo, a repeat reads only what changed. The pauses after
// the calls are slept for real, scaled down, so the times compare a run's waits as well as its work.
#include <chrono>
#include <memory>
#include <thread>

#include "Bench.h"
#include "ScanFixture.h"
#include "base/Sleep.h"

namespace bench {

namespace {

constexpr int Photos = 500;
constexpr unsigned PauseScale = 50;

struct TimedRun {
    size_t Calls = 0, Listing = 0, Comments = 0;
    double Seconds = 0;
    int Awards = 0;
    bool Done = false;
};

std::string Describe(const TimedRun& run)
{
    return std::to_string(run.Calls) + " calls (" + std::to_string(run.Listing) + " listing, " +
           std::to_string(run.Comments) + " comment lists), " + std::to_string(run.Seconds) + " s";
}

} // namespace

std::vector<Ratio> MeasureRepeatRuns()
{
    AlbumService service(Photos);
    const auto bench = std::make_unique<BenchRun>(service, 1, Photos);
    const RecordingWindow& window = bench->Window();
    scan::ScanRun& run = bench->Run();

    const base::SeamOverride scaledWaits(base::SleepSeam(), [](unsigned ms) {
        std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000 / PauseScale));
    });
    const auto timed = [&] {
        service.ClearCalls();
        TimedRun result;
        result.Seconds = FastestSeconds(1, [&] { run.StartScan(); });
        result.Calls = service.Calls();
        result.Listing = service.Calls("flickr.photos.search");
        result.Comments = service.Calls("flickr.photos.comments.getList");
        result.Awards = run.AwardTotal();
        result.Done = window.Status == "Done";
        return result;
    };
    const TimedRun first = timed();
    const TimedRun repeat = timed();
    service.CommentOn({3, 77, 150, 301, 499});
    const TimedRun changed = timed();

    if (!first.Done || !repeat.Done || !changed.Done || first.Comments != Photos)
        return {{"store: repeat runs", 0, "", "a run did not complete", false}};
    const double calls = static_cast<double>(repeat.Calls) / static_cast<double>(first.Calls);
    const double wall = repeat.Seconds / first.Seconds;
    const double changedWall = changed.Seconds / first.Seconds;
    const bool sameCounts = repeat.Awards == first.Awards && changed.Awards == first.Awards + 5;
    return {
        {"store: calls of a repeat run of an unchanged 500-photo album / the first run's", calls, "<= 0.01",
         "first " + Describe(first) + "; repeat " + Describe(repeat), calls <= 0.01 && sameCounts},
        {"store: wall time of that repeat run / the first run's, pauses slept at 1/50", wall, "<= 0.05", "",
         wall <= 0.05},
        {"store: comment lists read by a repeat run after 5 photos received a comment", double(changed.Comments),
         "5, besides the listing", Describe(changed), changed.Comments == 5 && changed.Listing == 1 && sameCounts},
        {"store: wall time of that run / the first run's", changedWall, "", "", true},
    };
}

} // namespace bench
