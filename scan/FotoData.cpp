/*
 * Gives access to the photo table by index from 1, with a range check, and reads award counts per
 * group.
 */
#include "scan/FotoData.h"

#include "rtl/Exceptions.h"

namespace scan {

namespace {

size_t CheckedSlot(int index)
{
    // Checked before the subtraction: index 1 becomes slot 0, MaxPhotos the last one.
    if (index < 1 || index > TPhotoTable::MaxPhotos)
        throw rtl::ListIndexError(index);
    return static_cast<size_t>(index - 1);
}

} // namespace

TFotoData& TPhotoTable::operator[](int index)
{
    return Entries[CheckedSlot(index)];
}

const TFotoData& TPhotoTable::operator[](int index) const
{
    return Entries[CheckedSlot(index)];
}

void TPhotoTable::Reset(uint16_t groupCount)
{
    for (auto& entry : Entries) {
        entry.PhotoId.clear();
        // One element more than groups: 3 groups give indices 0 to 3.
        entry.Counts.assign(static_cast<size_t>(groupCount) + 1, 0);
    }
}

uint16_t CountOf(const TFotoData& photo, int group)
{
    if (group < 0 || static_cast<size_t>(group) >= photo.Counts.size())
        return 0;
    return photo.Counts[static_cast<size_t>(group)];
}

} // namespace scan
