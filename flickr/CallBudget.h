#pragma once
// The key's allowance of calls: Flickr asks each key to stay under 3,600 calls an hour. The calls
// are counted in a file, so the count holds across runs and across programs sharing the file.
#include <cstdint>
#include <optional>
#include <string>

namespace flickr {

class CallBudget {
public:
    static constexpr int CallsPerHour = 3600;
    // The file's name in the data folder.
    static constexpr const char* FileName = "FlickrCalls.dat";

    // path: the file that counts the calls; made, owner-only, by the first call.
    explicit CallBudget(std::string path) : m_path(std::move(path)) {}

    // Counts one call made now (base::UnixSeconds) and returns nothing when the last hour leaves
    // room for it; otherwise counts nothing and returns when there will be room (seconds since
    // 1970). The calls are counted by the minute, and a minute counts for the whole hour after
    // it, so no 3,600 seconds ever hold more than CallsPerHour calls. Raises base::FileError when
    // the file cannot be read or written.
    std::optional<int64_t> TryTake();

private:
    std::string m_path;
};

} // namespace flickr
