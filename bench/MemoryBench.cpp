// Peak resident memory of the window running a 500-photo scan and its report, which keeps the
// album in the store, and of that run followed by a repeat that counts it all from the store,
// against the same window idle. Each is a child process
// of its own, so none inherits another's peak; the stand-in service runs in the parent, so its
// memory counts in none.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Bench.h"
#include "ScanFixture.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "tests/support/WindowControls.h"
#include "base/Sleep.h"
#include "store/Store.h"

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

void ProcessEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// GroupInfo.txt with the bench's groups and User.dat with the user and token, as a user's data
// folder holds them after earlier runs.
void WriteDataFiles(const std::string& folder, const std::string& token)
{
    std::ofstream(folder + "User.dat", std::ios::binary) << "UserID=" << BenchUser << "\r\nToken=" << token << "\r\n";
    auto table = std::make_unique<groups::GroupTable>();
    FillBenchGroups(*table);
    std::ofstream out(folder + "GroupInfo.txt", std::ios::binary);
    for (int i = 1; i <= table->GroupCount(); ++i) {
        const groups::Group& group = (*table)[i];
        out << "[" << group.Name << "]\r\n"
            << group.Marker << "\r\n"
            << group.Refinement << "\r\n"
            << group.Required << "\r\n"
            << group.SecondChance << "\r\n"
            << group.LastChance << "\r\n";
    }
}

// A child's peak in kB, read from its output; 0 when it failed.
long RunChild(const std::string& self, const std::string& mode, const std::string& url, const std::string& token,
              const std::string& stubFolder)
{
    // Only our own program, folder, service address and token go into the command.
    const std::string command = "PATH='" + stubFolder + "':\"$PATH\" XDG_RUNTIME_DIR='" + stubFolder +
                                "' QT_QPA_PLATFORM=offscreen '" + self + "' --memory-child " + mode + " " + url + " " +
                                token;
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return 0;
    long kb = 0;
    if (std::fscanf(child, "%ld", &kb) != 1)
        kb = 0;
    return ::pclose(child) == 0 ? kb : 0;
}

} // namespace

int MemoryChild(const std::string& mode, const std::string& serviceUrl, const std::string& token)
{
    int argc = 1;
    char name[] = "quill_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    DataFolderFixture folder;
    WriteDataFiles(folder.Path(), token);
    const base::Settings settings = BenchSettings(serviceUrl);
    app::MainWindow form(settings, folder.Path());
    app::SetMessageBoxDisplay(
        [](app::MessageKind, const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    form.show();
    // Past the update check and the start-up step that loads GroupInfo.txt.
    ProcessEventsFor(1500);
    if (form.groups().GroupCount() == 0 || form.signIns().FrobToken() != token)
        return 1;

    // "run": a first run, which reads every photo and keeps it in the store; "store": that run,
    // then a repeat, which counts every photo from the store.
    const int runs = mode == "run" ? 1 : mode == "store" ? 2 : 0;
    base::SetSleepFunction([](unsigned) {});
    for (int run = 0; run < runs; ++run) {
        form.SetStartFrom(1);
        form.SetPhotosToCheck(Photos);
        Control<QPushButton>(form, "startButton")->click();
        if (Control<QLabel>(form, "commentTotalLabel")->text() == QStringLiteral("0") ||
            !std::filesystem::exists(folder.Path() + "html/results.html") ||
            !std::filesystem::exists(folder.Path() + store::Store::FileName))
            return 1;
    }
    std::printf("%ld\n", PeakResidentKb());
    return 0;
}

std::vector<Ratio> MeasureMemory(const std::string& self)
{
    AlbumService service(Photos);
    DataFolderFixture stubs;
    const std::string opener = stubs.Path() + "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    const std::string token = service.IssueToken();
    const long idle = RunChild(self, "idle", service.BaseUrl(), token, stubs.Path());
    const long running = RunChild(self, "run", service.BaseUrl(), token, stubs.Path());
    const long withStore = RunChild(self, "store", service.BaseUrl(), token, stubs.Path());
    if (idle == 0 || running == 0 || withStore == 0)
        return {{"memory", 0, "<= 1.3", "a child process failed", false}};
    const double ratio = static_cast<double>(running) / static_cast<double>(idle);
    const double storeRatio = static_cast<double>(withStore) / static_cast<double>(idle);
    return {{"memory: peak RSS of a 500-photo run / the idle window's RSS", ratio, "<= 1.3",
             std::to_string(idle / 1024) + " MB idle", ratio <= 1.3},
            {"memory: that run, then a repeat counting every photo from the store / the idle window's RSS", storeRatio,
             "<= 1.3", "", storeRatio <= 1.3}};
}

} // namespace bench
