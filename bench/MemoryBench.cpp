// Peak resident memory of the window running a 500-photo scan and its report, without and with a
// store holding the album open beside it, against the same window idle. Each is a child process
// of its own, so none inherits another's peak; the stand-in service runs in the parent, so its
// memory counts in none.
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Bench.h"
#include "ChildWindow.h"
#include "base/Sleep.h"
#include "store/Store.h"
#include "tests/support/WindowControls.h"

namespace bench {

namespace {

constexpr int Photos = 500;

long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return 0;
}

// The album's photos kept in the store with twelve comments each, as a run saves them, then all
// read back, as a repeat run counts them.
void FillStore(store::Store& kept)
{
    for (int number = 1; number <= Photos; ++number) {
        const std::string id = std::to_string(50'000'000'000 + number);
        std::vector<store::StoredComment> comments;
        for (int c = 1; c <= 12; ++c) {
            const std::string text = "Congratulations! Seen in <a href=\"https://www.flickr.com/groups/bench_award_" +
                                     std::to_string(c) + "/\">the group</a>";
            comments.push_back({"12345678-" + id + "-" + std::to_string(c), "member@N00", "member", 1'600'000'000 + c,
                                text,
                                "<comment id=\"12345678-" + id + "-" + std::to_string(c) +
                                    "\" author=\"member@N00\" author_is_deleted=\"0\" authorname=\"member\" "
                                    "iconserver=\"0\" iconfarm=\"0\" datecreate=\"1600000000\" "
                                    "permalink=\"https://www.flickr.com/photos/" +
                                    std::string(BenchUser) + "/" + id + "/#comment" + std::to_string(c) +
                                    "\" path_alias=\"\" realname=\"\">" + text});
        }
        kept.Photos().Save({id, "Photo " + std::to_string(number), "https://www.flickr.com/photos/x/" + id + "/",
                            "https://live.staticflickr.com/65535/" + id + "_s.jpg", 1'600'000'000, 1'700'000'000},
                           comments);
    }
    for (int number = 1; number <= Photos; ++number)
        kept.Photos().Comments(std::to_string(50'000'000'000 + number));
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

    app::MainWindow& form = child.Window();
    std::optional<store::Store> kept;
    if (mode == "store") {
        kept.emplace(child.Folder());
        FillStore(*kept);
    }
    if (mode == "run" || mode == "store") {
        base::SetSleepFunction([](unsigned) {});
        form.SetStartFrom(1);
        form.SetPhotosToCheck(Photos);
        Control<QPushButton>(form, "startButton")->click();
        if (Control<QLabel>(form, "commentTotalLabel")->text() == QStringLiteral("0") ||
            !std::filesystem::exists(child.Folder() + "html/results.html"))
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
    if (idle == 0 || running == 0 || withStore == 0)
        return {{"memory", 0, "<= 1.3", "a child process failed", false}};
    const double ratio = static_cast<double>(running) / static_cast<double>(idle);
    const double storeRatio = static_cast<double>(withStore) / static_cast<double>(idle);
    return {{"memory: peak RSS of a 500-photo run / the idle window's RSS", ratio, "<= 1.3",
             std::to_string(idle / 1024) + " MB idle", ratio <= 1.3},
            {"memory: the same run beside an open store holding the album / the idle window's RSS", storeRatio,
             "<= 1.3", "", storeRatio <= 1.3}};
}

} // namespace bench
