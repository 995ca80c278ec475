#pragma once
#include <cstdint>
#include <vector>

namespace scan {

// LastPhotoIndex before a run's first award: a value no photo table index reaches.
inline constexpr int32_t NoPhotoYet = 2147483647;

// One group's counts in a run.
struct GroupCount {
    int32_t AwardCount = 0;
    int32_t PhotoCount = 0;              // photos with at least one of the group's awards
    int32_t LastPhotoIndex = NoPhotoYet; // the photo table index of the last photo counted in PhotoCount
};

// The run's counts per group, numbered as the group table it ran with, from 1. The group table
// holds the definitions only, so the window may keep it while a run counts.
class GroupCounts {
public:
    // A new run over groupCount groups: every count 0.
    void Reset(int groupCount) { m_counts.assign(static_cast<size_t>(groupCount) + 1, {}); }
    // A group beyond the run's reads as counted nothing.
    const GroupCount& operator[](int group) const
    {
        static const GroupCount none;
        return group >= 1 && static_cast<size_t>(group) < m_counts.size() ? m_counts[static_cast<size_t>(group)] : none;
    }
    // Grows to hold group when it is beyond the run's.
    GroupCount& operator[](int group)
    {
        if (static_cast<size_t>(group) >= m_counts.size())
            m_counts.resize(static_cast<size_t>(group) + 1);
        return m_counts[static_cast<size_t>(group)];
    }

private:
    std::vector<GroupCount> m_counts;
};

} // namespace scan
