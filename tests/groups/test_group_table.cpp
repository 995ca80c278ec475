#include <gtest/gtest.h>

#include "groups/GroupData.h"
#include "base/Errors.h"

TEST(GroupTable, IsNumberedFromOneToFiveHundred)
{
    groups::GroupTable table;
    EXPECT_EQ(table.GroupCount(), 0);
    table[1].Name = "first";
    table[500].Name = "last";
    EXPECT_EQ(table[1].Name, "first");
    EXPECT_EQ(table[500].Name, "last");
    for (int outside : {0, -1, 501}) {
        try {
            table[outside];
            ADD_FAILURE() << outside;
        } catch (const base::ListError& error) {
            EXPECT_EQ(error.Message, "List index out of bounds (" + std::to_string(outside) + ")");
        }
    }
}

TEST(GroupTable, AddsFreshGroupsUpToFiveHundred)
{
    groups::GroupTable table;
    table[1] = {"old", "mark", "", 5, 3, 1};
    groups::Group& first = table.AddGroup();
    EXPECT_EQ(&first, &table[1]);
    EXPECT_EQ(first.Name, "");
    EXPECT_EQ(first.Required, 0);
    for (int i = 2; i <= groups::GroupTable::MaxGroups; ++i)
        table.AddGroup();
    EXPECT_EQ(table.GroupCount(), 500);
    EXPECT_THROW(table.AddGroup(), base::ListError);
    EXPECT_EQ(table.GroupCount(), 500);

    table.RemoveGroups();
    EXPECT_EQ(table.GroupCount(), 0);
    EXPECT_EQ(&table.AddGroup(), &table[1]);
}
