#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "groups/GroupRules.h"

namespace groups {

// The threshold value that is never reached ("-" in the group list).
inline constexpr uint16_t NoThreshold = 65535;

// One group definition from GroupInfo.txt; a run keeps its counts apart (scan::GroupCounts).
struct Group {
    std::string Name;
    std::string Marker;        // text every award comment of the group holds; never empty
    std::string Refinement;    // refining text; "[!]" inside makes it negative
    uint16_t Required = 0;     // NoThreshold: never
    uint16_t SecondChance = 0; // NoThreshold: never
    uint16_t LastChance = 0;   // NoThreshold: never
    GroupRules Rules{};        // from GroupRules.txt; the defaults without it
};

// The fixed table of groups, numbered from 1; entries 1 to GroupCount() are in use, in file order.
class GroupTable {
public:
    static constexpr int MaxGroups = 500;

    // Raises base::ListError for a number outside 1..MaxGroups.
    Group& operator[](int i);
    const Group& operator[](int i) const;

    uint16_t GroupCount() const { return m_groupCount; }
    // A new group in entry GroupCount() + 1, in use from now on; raises base::ListError when all
    // MaxGroups entries are.
    Group& AddGroup();
    // No entry is in use any more, nor are rules.
    void RemoveGroups()
    {
        m_groupCount = 0;
        m_rulesInUse = false;
    }

    // A GroupRules.txt gave the groups their rules: the report then names who gave the awards.
    bool RulesInUse() const { return m_rulesInUse; }
    void SetRulesInUse(bool inUse) { m_rulesInUse = inUse; }

private:
    std::array<Group, MaxGroups> m_entries{};
    uint16_t m_groupCount = 0;
    bool m_rulesInUse = false;
};

} // namespace groups
