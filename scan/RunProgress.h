#pragma once
// How far a run has got, in the words of the progress bar, the status bar and the report.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace scan {

// The time the rest of a phase will take at the pace of its first done steps (replies, pauses
// and retries all counted), once enough steps are done for the pace to mean something.
std::optional<std::chrono::seconds> TimeLeft(std::chrono::steady_clock::duration elapsed, int done, int total);

// The least time `calls` calls still take under the key's hourly limit: those beyond one hour's
// allowance go at one a second on average; none when they fit in an hour.
std::optional<std::chrono::seconds> HourlyLimitTimeLeft(int64_t calls);

// The text on the progress bar: "3 / 10", and the time left when it is known.
std::string ProgressText(int current, int total, std::optional<std::chrono::seconds> left = std::nullopt);

// "Stopped - 37 of 100 photos", translated: a stopped run's photos whose comments were read, of
// the photos it set out to read.
std::string StoppedText(int32_t photosRead, int32_t photosAsked);

} // namespace scan
