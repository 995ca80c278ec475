#pragma once
// The one group the run tests scan for: two "GoldAward" comments pass, one is a second chance.
#include "groups/GroupData.h"

inline void UseOneGoldGroup(groups::GroupTable& groups)
{
    groups.RemoveGroups();
    auto& gold = groups.AddGroup();
    gold.Name = "Gold";
    gold.Marker = "GoldAward";
    gold.Required = 2;
    gold.SecondChance = 1;
    gold.LastChance = 0xFFFF;
}
