#include "awards/PhotoTable.h"

#include <algorithm>

#include "base/Errors.h"

namespace awards {

namespace {

size_t CheckedSlot(int index, int size)
{
    if (index < 1 || index > size)
        throw base::ListIndexError(index);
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
    for (auto& entry : m_entries)
        entry.Counts.assign(static_cast<size_t>(groupCount) + 1, 0);
    m_members.assign(1, std::string());
    m_memberNumbers.clear();
}

uint32_t PhotoTable::MemberNumber(std::string_view name)
{
    if (name.empty())
        return 0;
    const auto [found, added] = m_memberNumbers.try_emplace(std::string(name), static_cast<uint32_t>(m_members.size()));
    if (added)
        m_members.emplace_back(name);
    return found->second;
}

const std::string& PhotoTable::MemberName(uint32_t number) const
{
    return number < m_members.size() ? m_members[number] : m_members[0];
}

int32_t CountOf(const PhotoEntry& photo, int group)
{
    if (group < 0 || static_cast<size_t>(group) >= photo.Counts.size())
        return 0;
    return photo.Counts[static_cast<size_t>(group)];
}

} // namespace awards
