#pragma once

// How far a run has got, in the words of the progress bar, the status bar and the report.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace report {

// The text on the progress bar: "3 / 10", and the time left when it is known.
std::string ProgressText(int current, int total, std::optional<std::chrono::seconds> left = std::nullopt);

// "Stopped - 37 of 100 photos", translated: a stopped run's photos whose comments were read, of
// the photos it set out to read.
std::string StoppedText(int32_t photosRead, int32_t photosAsked);

} // namespace report
