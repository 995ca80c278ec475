// Windows on one data folder take the first free slot, so a second one stands beside the first
// and a window opened after the first has closed takes its place again.
#include <gtest/gtest.h>

#include <memory>

#include "app/WindowSlot.h"
#include "tests/support/TempFolder.h"

TEST(WindowSlot, EachOpenWindowTakesTheFirstFreeSlot)
{
    TempFolder data;
    auto first = std::make_unique<app::WindowSlot>(data.Folder());
    const app::WindowSlot second(data.Folder());
    const app::WindowSlot third(data.Folder());
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second.Index(), 1);
    EXPECT_EQ(third.Index(), 2);
    first.reset();
    EXPECT_EQ(app::WindowSlot(data.Folder()).Index(), 0);
    // A folder that cannot take the lock file: the window stands where the first one does.
    EXPECT_EQ(app::WindowSlot(data.File("missing") + "/").Index(), 0);
}
