#pragma once
// The measures of quill_bench. Each returns its ratio lines; a missing input gives a note.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string Name;
    double Value = 0;
    std::string Target; // e.g. "<= 2"; empty: for the record
    std::string Note;
    bool Met = true;
};

std::vector<Ratio> MeasureMatching();
std::vector<Ratio> MeasureReplyReading();
std::vector<Ratio> MeasureOverhead();
std::vector<Ratio> MeasureCalls();
// The calls of a posting to group pools.
std::vector<Ratio> MeasurePosting();
std::vector<Ratio> MeasureRepeatRuns();
std::vector<Ratio> MeasureWholeAlbum();
std::vector<Ratio> MeasureReportWriting();
std::vector<Ratio> MeasureMemory(const std::string& self);
// The child side of the memory measure; returns the exit code.
int MemoryChild(const std::string& mode, const std::string& serviceUrl, const std::string& token);
// The window's event loop and Stop during a run with slow replies; not ratios but seconds.
std::vector<Ratio> MeasureLiveness(const std::string& self);
int LivenessChild(const std::string& serviceUrl, const std::string& token);

// Seconds of the fastest of rounds runs of work: the floor that noise from other processes
// on the machine cannot push down.
inline double FastestSeconds(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

std::string ReadFile(const std::string& path);
// The recorded replies whose file name starts with prefix, largest first.
std::vector<std::string> RecordedReplies(const std::string& prefix);

} // namespace bench
