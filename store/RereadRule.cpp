/*
 * Decides from a kept record, the listing's date and the clock alone, without touching the store.
 */
#include "store/RereadRule.h"

namespace store {

namespace {

constexpr int64_t SecondsPerDay = 24 * 60 * 60;

} // namespace

bool MustRead(const std::optional<StoredPhoto>& stored, int64_t listedLastUpdate, int64_t now, int rereadDays)
{
    if (!stored || stored->ReadAt <= 0 || rereadDays <= 0)
        return true;
    if (listedLastUpdate <= 0 || listedLastUpdate != stored->LastUpdate)
        return true;
    const int64_t age = now - stored->ReadAt;
    // With rereadDays 7, an age of 604799 seconds keeps the record and 604800 asks for a new
    // reading.
    return age < 0 || age >= rereadDays * SecondsPerDay;
}

} // namespace store
