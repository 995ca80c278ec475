#include "groups/GroupData.h"

#include "base/Errors.h"

namespace groups {

Group& GroupTable::operator[](int i)
{
    return const_cast<Group&>(static_cast<const GroupTable&>(*this)[i]);
}

const Group& GroupTable::operator[](int i) const
{
    if (i < 1 || i > MaxGroups)
        throw base::ListIndexError(i);
    return m_entries[static_cast<size_t>(i - 1)];
}

Group& GroupTable::AddGroup()
{
    Group& group = (*this)[m_groupCount + 1];
    group = Group{};
    ++m_groupCount;
    return group;
}

} // namespace groups
