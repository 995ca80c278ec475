// Links, pools and adds kept in the store and read back after it is opened again.
#include <gtest/gtest.h>

#include "store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

using store::PoolState;

TEST(PoolRecords, PoolReadingKeepsPendingUntilListed)
{
    TempFolder folder;
    {
        store::Store made(folder.Folder());
        made.Pools().Link("Gold", {"1@N20", "Gold Hall"});
        made.Pools().Link("Gold", {"2@N20", "Gold Hall II"}); // a later link replaces it
        made.Pools().SavePool("1@N20", {"11", "12"});
        made.Pools().SetState("1@N20", "13", PoolState::Pending);
        made.Pools().SetState("1@N20", "14", PoolState::Pending);
        made.Pools().RecordAdd({100, "1@N20", "13", "pending"});
        made.Pools().RecordAdd({200, "1@N20", "13", "already pending"});
    }
    store::Store opened(folder.Folder());
    EXPECT_EQ(opened.Pools().Links(), (std::map<std::string, store::GroupLink>{{"Gold", {"2@N20", "Gold Hall II"}}}));

    // 12 left the pool, 14 was approved, 13 still waits.
    opened.Pools().SavePool("1@N20", {"11", "14"});
    EXPECT_EQ(opened.Pools().Pool("1@N20"), (std::map<std::string, PoolState>{{"11", PoolState::InPool},
                                                                              {"13", PoolState::Pending},
                                                                              {"14", PoolState::InPool}}));
    EXPECT_TRUE(opened.Pools().Pool("2@N20").empty());
    EXPECT_EQ(opened.Pools().Adds("13"),
              (std::vector<store::PoolAdd>{{100, "1@N20", "13", "pending"}, {200, "1@N20", "13", "already pending"}}));
}

} // namespace
