#pragma once
#include <functional>
#include <optional>
#include <string>

namespace scan {

// Makes call, trying it again 2000 ms after each failure of the transport (net::HttpError) or
// of the service (flickr::FlickrError), at most six times in all. The reply, or nothing after
// the sixth failure; the caller decides what a failure means. Everything else passes on at once,
// since trying again cannot mend it: a stop (base::StepCancelled), a service that stays busy
// (flickr::FlickrBusyError), a service not reached at all (net::UnreachableError: a refused
// connection or an unknown name does not mend in 2 s), and any fault of the program's own (a file
// that cannot be written, a list index out of range).
std::optional<std::string> RetriedCall(const std::function<std::string()>& call);

} // namespace scan
