// Peak resident memory of the window running a 500-photo scan and its report, which keeps the
// album in the store, of that run followed by a repeat that counts it all from the store, and
// of a first whole scan of a 20,000-photo album, against the same window idle. Each is a child process
// of its own, so none inherits another's peak; the stand-in service runs in the parent, so its
// memory counts in none.
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Bench.h"
#include "ChildWindow.h"
#include "store/Store.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/WindowControls.h"

namespace bench {

namespace {

constexpr int Photos = 500;
constexpr int LargeAlbum = 20000;

long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return 0;
}

// A child's peak in kB, read from its output; 0 when it failed.
long PeakOfChild(const std::string& self, const std::string& mode, const std::string& url, const std::string& token,
                 const QuietOpener& opener)
{
    const auto output = RunChild(self, "--memory-child " + mode + " " + url + " " + token, opener);
    long kb = 0;
    if (!output || std::sscanf(output->c_str(), "%ld", &kb) != 1)
        return 0;
    return kb;
}

} // namespace

int MemoryChild(const std::string& mode, const std::string& serviceUrl, const std::string& token)
{
    ChildWindow child(serviceUrl, token);
    if (!child.Ready())
        return 1;

    // "run": a first run, which reads every photo and keeps it in the store; "store": that run,
    // then a repeat, which counts every photo from the store; "album": a first run of "All".
    app::MainWindow& form = child.Window();
    const int runs = mode == "run" || mode == "album" ? 1 : mode == "store" ? 2 : 0;
    const HoursPassInSleeps hours;
    for (int run = 0; run < runs; ++run) {
        form.SetStartFrom(1);
        form.SetPhotosToCheck(mode == "album" ? 0 : Photos);
        Control<QPushButton>(form, "startButton")->click();
        WaitForWork(form);
        if (Control<QLabel>(form, "commentTotalLabel")->text() == QStringLiteral("0") ||
            !std::filesystem::exists(child.Folder() + "html/results.html") ||
            !std::filesystem::exists(child.Folder() + store::Store::FileName))
            return 1;
    }
    std::printf("%ld\n", PeakResidentKb());
    return 0;
}

std::vector<Ratio> MeasureMemory(const std::string& self)
{
    AlbumService service(Photos);
    const QuietOpener opener;
    const std::string token = service.IssueToken();
    const long idle = PeakOfChild(self, "idle", service.BaseUrl(), token, opener);
    const long running = PeakOfChild(self, "run", service.BaseUrl(), token, opener);
    const long withStore = PeakOfChild(self, "store", service.BaseUrl(), token, opener);
    AlbumService large(LargeAlbum);
    const long album = PeakOfChild(self, "album", large.BaseUrl(), large.IssueToken(), opener);
    if (idle == 0 || running == 0 || withStore == 0 || album == 0)
        return {{"memory", 0, "<= 1.3", "a child process failed", false}};
    const double ratio = static_cast<double>(running) / static_cast<double>(idle);
    const double storeRatio = static_cast<double>(withStore) / static_cast<double>(idle);
    const double albumRatio = static_cast<double>(album) / static_cast<double>(idle);
    return {{"memory: peak RSS of a 500-photo run / the idle window's RSS", ratio, "<= 1.3",
             std::to_string(idle / 1024) + " MB idle", ratio <= 1.3},
            {"memory: that run, then a repeat counting every photo from the store / the idle window's RSS", storeRatio,
             "<= 1.3", "", storeRatio <= 1.3},
            {"memory: peak RSS of a first whole scan of a 20,000-photo album / the idle window's RSS", albumRatio,
             "<= 1.3", std::to_string(album / 1024) + " MB", albumRatio <= 1.3}};
}

} // namespace bench
