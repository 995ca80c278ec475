#pragma once
// The key's allowance of calls: Flickr asks each key to stay under 3,600 calls an hour. The calls
// are counted in a file, so the count holds across runs and across programs sharing the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Errors.h"

namespace flickr {

// Another program has held the budget's file locked for longer than a call waits for it.
class CallBudgetLockedError : public base::Error {
public:
    using base::Error::Error;
};

class CallBudget {
public:
    static constexpr int CallsPerHour = 3600;
    // The file's name in the data folder.
    static constexpr const char* FileName = "FlickrCalls.dat";
    // How long a call waits for another program's lock on the file, in steps of LockStepMs.
    static constexpr unsigned LockWaitMs = 2000;
    static constexpr unsigned LockStepMs = 100;
    // The file's own lines fill a small fraction of this; what lies beyond is not read.
    static constexpr size_t MaxFileBytes = 64 * 1024;

    // path: the file that counts the calls; made, owner-only, by the first call.
    explicit CallBudget(std::string path) : m_path(std::move(path)) {}

    // Counts one call made now (base::UnixSeconds) and returns nothing when the last hour leaves
    // room for it; otherwise counts nothing and returns when there will be room (seconds since
    // 1970). The calls are counted by the minute, and a minute counts for the whole hour after
    // it, so no 3,600 seconds ever hold more than CallsPerHour calls; a minute ahead of the clock
    // counts as this one. Raises CallBudgetLockedError when another program holds the file's
    // lock for LockWaitMs (waited through base::Sleep, so a stop ends it), base::FileError when
    // the file cannot be read or written, or is not a regular file or is a symbolic link.
    std::optional<int64_t> TryTake();

private:
    std::string m_path;
};

} // namespace flickr
