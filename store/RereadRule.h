#pragma once
#include <cstdint>
#include <optional>

#include "store/StoredPhoto.h"

namespace store {

// Whether a listed photo must be read from the service rather than counted from what the store
// kept of it: it is not kept or was forgotten; the listing's last_update differs from the kept
// one or is missing (0); or it was read rereadDays days ago or earlier, which catches a change
// Flickr does not announce, or after now (the clock was put back). rereadDays 0 or less: always.
bool MustRead(const std::optional<StoredPhoto>& stored, int64_t listedLastUpdate, int64_t now, int rereadDays);

} // namespace store
