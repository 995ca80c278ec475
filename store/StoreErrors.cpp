#include "store/StoreErrors.h"

#include "base/Format.h"
#include "base/Translation.h"

namespace store {

StoreError UnusableStoreError(const std::string& path, const std::string& detail, int code)
{
    // SQLite's extended codes keep the primary code in their low byte.
    return StoreError(base::FillIn(base::_("The store \"%s\" cannot be used. %s"), {path, detail}), code & 0xff);
}

} // namespace store
