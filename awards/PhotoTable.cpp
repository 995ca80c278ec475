#include "awards/PhotoTable.h"

#include "base/Errors.h"

namespace awards {

namespace {

size_t CheckedSlot(int index)
{
    if (index < 1 || index > PhotoTable::MaxPhotos)
        throw base::ListIndexError(index);
    return static_cast<size_t>(index - 1);
}

} // namespace

PhotoEntry& PhotoTable::operator[](int index)
{
    return m_entries[CheckedSlot(index)];
}

const PhotoEntry& PhotoTable::operator[](int index) const
{
    return m_entries[CheckedSlot(index)];
}

void PhotoTable::Reset(uint16_t groupCount)
{
    for (auto& entry : m_entries) {
        entry.PhotoId.clear();
        entry.Details = {};
        entry.Awards.clear();
        entry.Counts.assign(static_cast<size_t>(groupCount) + 1, 0);
    }
}

int32_t CountOf(const PhotoEntry& photo, int group)
{
    if (group < 0 || static_cast<size_t>(group) >= photo.Counts.size())
        return 0;
    return photo.Counts[static_cast<size_t>(group)];
}

} // namespace awards
