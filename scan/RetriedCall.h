#pragma once
#include <functional>
#include <optional>
#include <string>

namespace scan {

// Makes call, trying it again 2000 ms after each error, at most six times in all. The reply, or
// nothing after the sixth failure; the caller decides what a failure means. Errors that trying
// again cannot mend pass on at once: a stop (base::StepCancelled, not an exception of the standard
// library), a service that stays busy (flickr::FlickrBusyError), a service not reached at all
// (net::UnreachableError: a refused connection or an unknown name does not mend in 2 s), and a
// file of the program's that cannot be written.
std::optional<std::string> RetriedCall(const std::function<std::string()>& call);

} // namespace scan
