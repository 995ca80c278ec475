/*
 * Holds the photo entries behind 1-based indexes checked on each access, and gives each entry a
 * row of counts indexed by group number.
 */
#include "scan/PhotoTable.h"

#include <algorithm>

#include "base/Errors.h"

namespace scan {

namespace {

size_t CheckedSlot(int index, int size)
{
    if (index < 1 || index > size)
        throw base::ListIndexError(index);
    // Index 1 is slot 0; the range check above keeps 0 from wrapping to a huge slot.
    return static_cast<size_t>(index - 1);
}

} // namespace

PhotoEntry& PhotoTable::operator[](int index)
{
    return m_entries[CheckedSlot(index, Size())];
}

const PhotoEntry& PhotoTable::operator[](int index) const
{
    return m_entries[CheckedSlot(index, Size())];
}

void PhotoTable::Reset(uint16_t groupCount, int photoCount)
{
    m_entries.assign(static_cast<size_t>(std::max(photoCount, 0)), {});
    // One slot more than groupCount, so group numbers index directly: 3 groups give slots 0 to 3.
    for (auto& entry : m_entries)
        entry.Counts.assign(static_cast<size_t>(groupCount) + 1, 0);
}

int32_t CountOf(const PhotoEntry& photo, int group)
{
    if (group < 0 || static_cast<size_t>(group) >= photo.Counts.size())
        return 0;
    return photo.Counts[static_cast<size_t>(group)];
}

} // namespace scan
