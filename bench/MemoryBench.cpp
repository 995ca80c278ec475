// Peak resident memory of the window running a 500-photo scan and its report, beside the same
// window idle. Each is a child process of its own, so neither inherits the other's peak; the
// stand-in service runs in the parent, so its memory counts in neither.
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Bench.h"
#include "ChildWindow.h"
#include "base/Sleep.h"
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

    if (mode == "run") {
        app::MainWindow& form = child.Window();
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
    if (idle == 0 || running == 0)
        return {{"memory", 0, "<= 1.3", "a child process failed", false}};
    const double ratio = static_cast<double>(running) / static_cast<double>(idle);
    return {{"memory: peak RSS of a 500-photo run / the idle window's RSS", ratio, "<= 1.3",
             std::to_string(idle / 1024) + " MB idle", ratio <= 1.3}};
}

} // namespace bench
