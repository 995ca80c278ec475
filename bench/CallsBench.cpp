// The calls a run makes against the local stand-in, which answers the search as the service does
// today (500 a page at most, only its first 4,000 results), beside the calls of the program
// before it listed newest first and kept the report's data from the listing.
#include <memory>

#include "Bench.h"
#include "ScanFixture.h"
#include "base/Sleep.h"

namespace bench {

namespace {

// Measured with this file's runs on commit 26beb1b, which listed the whole album oldest first,
// 100 a page, and asked getInfo and getSizes for every row of the report.
constexpr const char* BeforeWholeAlbum = "1506 calls, 5 of them listing";
constexpr const char* BeforeNewest = "81 calls, 50 of them listing, and the wrong photos";
constexpr const char* BeforeFrom4500 = "81 calls, 50 of them listing";
constexpr const char* BeforeExport = "1000 calls";

struct RunCalls {
    size_t All = 0;
    size_t Listing = 0;
    bool RightPhotos = false; // the photos scanned are those at the positions asked for
};

RunCalls Start(AlbumService& service, BenchRun& run)
{
    service.ClearCalls();
    run.Run().StartScan();
    RunCalls calls{service.Calls(), service.Calls("flickr.photos.search")};
    const RecordingWindow& window = run.Window();
    std::vector<std::string> asked;
    for (int position = window.StartFromValue; position < window.StartFromValue + window.PhotosToCheckValue; ++position)
        asked.push_back(service.IdAtPosition(position));
    calls.RightPhotos = window.Status == "Done" && service.ScannedIds() == asked;
    return calls;
}

size_t Export(AlbumService& service, BenchRun& run)
{
    service.ClearCalls();
    run.Run().ExportReport();
    return service.Calls();
}

std::string Describe(const RunCalls& calls)
{
    return std::to_string(calls.All) + " calls, " + std::to_string(calls.Listing) + " of them listing" +
           (calls.RightPhotos ? "" : ", and the wrong photos");
}

} // namespace

std::vector<Ratio> MeasureCalls()
{
    const base::SeamOverride noWaits(base::SleepSeam(), [](unsigned) {});
    std::vector<Ratio> ratios;

    AlbumService small(500);
    const auto whole = std::make_unique<BenchRun>(small, 1, 500);
    const RunCalls wholeCalls = Start(small, *whole);
    const double perPhoto = static_cast<double>(wholeCalls.All) / 500.0;
    ratios.push_back({"calls: a 500-photo album scanned whole, calls per scanned photo", perPhoto, "<= 1.01",
                      Describe(wholeCalls) + "; before: " + BeforeWholeAlbum,
                      perPhoto <= 1.01 && wholeCalls.RightPhotos});
    const size_t exportCalls = Export(small, *whole);
    ratios.push_back({"calls: Export of that scan", static_cast<double>(exportCalls), "0",
                      std::string("before: ") + BeforeExport, exportCalls == 0});

    AlbumService large(5000);
    const RunCalls newest = Start(large, *std::make_unique<BenchRun>(large, 1, 10));
    ratios.push_back({"calls: the 10 newest of a 5,000-photo album, listing calls", static_cast<double>(newest.Listing),
                      "<= 2", Describe(newest) + "; before: " + BeforeNewest,
                      newest.Listing <= 2 && newest.RightPhotos});
    const RunCalls deep = Start(large, *std::make_unique<BenchRun>(large, 4500, 10));
    ratios.push_back({"calls: 10 photos from position 4,500 of a 5,000-photo album, listing calls",
                      static_cast<double>(deep.Listing), "", Describe(deep) + "; before: " + BeforeFrom4500,
                      deep.RightPhotos});

    return ratios;
}

} // namespace bench
