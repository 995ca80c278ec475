// The window during a run whose every reply takes 3 s, with the real pauses and waits: the
// longest time its event loop did not turn, and the time from a press of Stop to the run's end.
// The run is a child process's, so the stand-in's threads in this process do not share its
// event loop; the press comes from a thread of the child at a set time, as a user's click.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Bench.h"
#include "ChildWindow.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/WindowControls.h"

namespace bench {

namespace {

constexpr int Photos = 5;
constexpr unsigned ReplyMs = 3000;
// Into the third photo's request: past the replies and pauses of the token check, the listing
// and two photos, so the run ends with the report of those two.
constexpr std::chrono::milliseconds StopAfter{14000};

} // namespace

int LivenessChild(const std::string& serviceUrl, const std::string& token)
{
    ChildWindow child(serviceUrl, token);
    if (!child.Ready())
        return 1;
    app::MainWindow& form = child.Window();
    form.SetStartFrom(1);
    form.SetPhotosToCheck(Photos);

    // Each turn of the event loop that runs timers measures the time since the last one.
    QElapsedTimer sinceTurn;
    qint64 longestNs = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });

    QPushButton* const stop = Control<QPushButton>(form, "stopButton");
    std::atomic<qint64> pressedNs{0};
    QElapsedTimer clock;
    std::thread user;
    qint64 endedNs = 0;
    QTimer::singleShot(0, &form, [&] {
        clock.start();
        sinceTurn.start();
        turns.start(1);
        user = std::thread([&] {
            std::this_thread::sleep_for(StopAfter);
            pressedNs = clock.nsecsElapsed();
            QMetaObject::invokeMethod(stop, "click", Qt::QueuedConnection);
        });
        Control<QPushButton>(form, "startButton")->click();
        WaitForWork(form);
        endedNs = clock.nsecsElapsed();
        turns.stop();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    user.join();

    if (pressedNs == 0 || endedNs < pressedNs)
        return 1;
    std::printf("%.4f %.4f\n%s\n", static_cast<double>(longestNs) / 1e9, static_cast<double>(endedNs - pressedNs) / 1e9,
                Control<QStatusBar>(form, "statusBar")->currentMessage().toStdString().c_str());
    return 0;
}

std::vector<Ratio> MeasureLiveness(const std::string& self)
{
    AlbumService service(Photos);
    service.DelayReplies(ReplyMs, 2 * Photos);
    const QuietOpener opener;
    const auto output = RunChild(self, "--liveness-child " + service.BaseUrl() + " " + service.IssueToken(), opener);
    double longest = 0, stopToEnd = 0;
    if (!output || std::sscanf(output->c_str(), "%lf %lf", &longest, &stopToEnd) != 2)
        return {{"liveness", 0, "<= 0.1", "the child process failed", false}};
    const size_t statusStart = output->find('\n') + 1;
    const std::string status = output->substr(statusStart, output->find('\n', statusStart) - statusStart);
    return {{"liveness: longest time (s) the window's event loop did not turn, replies of 3 s", longest, "<= 0.1", "",
             longest <= 0.1},
            {"liveness: time (s) from a press of Stop in a request to the run's end", stopToEnd, "<= 0.3",
             "status \"" + status + "\"", stopToEnd <= 0.3}};
}

} // namespace bench
