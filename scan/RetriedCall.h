#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace scan {

// Makes call, trying it again 2000 ms after each error, at most six times in all. retryCount
// is the window's shared counter of failed attempts: set to 0 here, raised after each failure.
// The reply, or nothing after the sixth failure; the caller decides what a failure means.
std::optional<std::string> RetriedCall(uint8_t& retryCount, const std::function<std::string()>& call);

} // namespace scan
