// A 100-photo album scan with its report against the local stand-in, the sleep seam recording
// the pauses instead of sleeping: the program's own time beside the time it is told to wait.
#include <memory>

#include "Bench.h"
#include "ScanFixture.h"
#include "base/Sleep.h"

namespace bench {

std::vector<Ratio> MeasureOverhead()
{
    constexpr int Photos = 100;
    AlbumService service(Photos);
    const auto bench = std::make_unique<BenchRun>(service, 1, Photos);
    const RecordingWindow& window = bench->Window();
    scan::ScanRun& run = bench->Run();

    unsigned long long askedMs = 0;
    double wall = 0;
    {
        const base::SeamOverride asked(base::SleepSeam(), [&](unsigned ms) { askedMs += ms; });
        wall = FastestSeconds(1, [&] { run.StartScan(); });
    }

    const int scanned =
        static_cast<int>(std::count_if(window.Events.begin(), window.Events.end(),
                                       [](const std::string& e) { return e.starts_with("status:Processing photo "); }));
    const bool reported = window.Opened.size() == 1 && run.AwardTotal() > 0;
    if (scanned != Photos || !reported || askedMs == 0)
        return {{"overhead", 0, "<= 0.05",
                 "the run did not complete: " + std::to_string(scanned) + " photos scanned, status \"" + window.Status +
                     "\"",
                 false}};
    const double ratio = wall / (static_cast<double>(askedMs) / 1000.0);
    return {{"overhead: wall time of a 100-photo scan and report / the sleep it asked for", ratio, "<= 0.05",
             std::to_string(run.AwardTotal()) + " awards, " + std::to_string(askedMs / 1000) + " s of pauses asked",
             ratio <= 0.05}};
}

} // namespace bench
