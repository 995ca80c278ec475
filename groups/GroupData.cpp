#include "groups/GroupData.h"

#include "rtl/Exceptions.h"

namespace groups {

TGroupData& TGroupTable::operator[](int i)
{
    return const_cast<TGroupData&>(static_cast<const TGroupTable&>(*this)[i]);
}

const TGroupData& TGroupTable::operator[](int i) const
{
    if (i < 1 || i > MaxGroups)
        throw rtl::ListIndexError(i);
    return Entries[static_cast<size_t>(i - 1)];
}

void TGroupTable::ResetRunCounters()
{
    for (TGroupData& group : Entries) {
        group.AwardCount = 0;
        group.PhotoCount = 0;
        group.LastPhotoIndex = NoPhotoYet;
    }
}

} // namespace groups
