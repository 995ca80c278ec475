// The key's hourly allowance of calls, counted in a file that outlives the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "base/Descriptor.h"
#include "base/Errors.h"
#include "base/Sleep.h"
#include "flickr/CallBudget.h"
#include "tests/support/MovingClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileMode.h"

using flickr::CallBudget;

namespace {

constexpr int64_t Minute = 60;
constexpr int64_t Start = 1700000040; // the start of a minute

// For the life of the object a wait only yields the processor: the clock stays in its minute,
// and no test waits for real.
class YieldingSleeps {
private:
    const base::SeamOverride<base::SleepFunction> m_sleeps{base::SleepSeam(),
                                                           [](unsigned) { std::this_thread::yield(); }};
};

class CallBudgetTest : public testing::Test {
protected:
    // Takes count calls; false as soon as one is refused.
    bool Take(CallBudget& budget, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (budget.TryTake())
                return false;
        }
        return true;
    }

    // The file as an earlier run left it: calls by minute.
    void Counted(const std::vector<std::pair<int64_t, int>>& minutes) const
    {
        std::string text;
        for (const auto& [minute, calls] : minutes)
            text += std::to_string(minute) + " " + std::to_string(calls) + "\n";
        m_folder.Write(CallBudget::FileName, text);
    }

    TempFolder m_folder;
    std::string m_path = m_folder.File(CallBudget::FileName);
    MovingClock m_clock{Start};
};

TEST_F(CallBudgetTest, NoHourEverHoldsMoreThanTheAllowance)
{
    // Half the allowance now, half 30 minutes later: then nothing until the first half's minute
    // has been an hour and a minute ago, and only as much as it frees.
    Counted({{Start, 1800}, {Start + 30 * Minute, 1798}});
    m_clock.MoveOn(30 * Minute + 59);
    CallBudget budget(m_path);
    ASSERT_TRUE(Take(budget, 2));
    EXPECT_EQ(budget.TryTake(), Start + 61 * Minute);

    m_clock.MoveOn(30 * Minute); // 60 min 59 s after the first half: still within its minute's hour
    EXPECT_EQ(budget.TryTake(), Start + 61 * Minute);
    m_clock.MoveOn(1);
    EXPECT_TRUE(Take(budget, 1799));
    EXPECT_EQ(m_folder.Read(CallBudget::FileName),
              std::to_string(Start + 30 * Minute) + " 1800\n" + std::to_string(Start + 61 * Minute) + " 1799\n");
    EXPECT_TRUE(Take(budget, 1));
    EXPECT_EQ(budget.TryTake(), Start + 30 * Minute + 61 * Minute);
}

TEST_F(CallBudgetTest, CountOutlivesTheProgramAndIsOwnerOnly)
{
    Counted({{Start, 3597}});
    {
        CallBudget first(m_path);
        ASSERT_TRUE(Take(first, 2));
    }
    CallBudget later(m_path); // the next run, or the next session
    EXPECT_FALSE(later.TryTake());
    EXPECT_EQ(later.TryTake(), Start + 61 * Minute);

    EXPECT_EQ(FileMode(m_path), 0600u);
    EXPECT_EQ(m_folder.Read(CallBudget::FileName), std::to_string(Start) + " 3600\n");
}

TEST_F(CallBudgetTest, OldMinutesAndLinesThatDoNotReadAreDropped)
{
    // Before the last hour; two lines that are not the program's; far ahead of the clock (set
    // back since); this minute.
    m_folder.Write(CallBudget::FileName, std::to_string(Start - 61 * Minute) + " 3000\n" + "garbage\n" +
                                             std::to_string(Start + 1) + " 9\n" + std::to_string(Start + 61 * Minute) +
                                             " 3600\n" + std::to_string(Start) + " 10\n");
    CallBudget budget(m_path);
    EXPECT_FALSE(budget.TryTake());
    EXPECT_EQ(m_folder.Read(CallBudget::FileName), std::to_string(Start) + " 11\n");
}

TEST_F(CallBudgetTest, MinuteAheadOfClockHoldsAnHourAtMost)
{
    // The clock was set back 59 minutes after a full hour's calls.
    Counted({{Start + 59 * Minute, 3600}});
    CallBudget budget(m_path);
    EXPECT_EQ(budget.TryTake(), Start + 61 * Minute);
}

TEST_F(CallBudgetTest, OnlyTheStartOfAnOverlongFileIsRead)
{
    // A full hour's count past the first 64 KiB is not read; the file is then the program's again.
    std::string text = std::to_string(Start) + " 5\n";
    while (text.size() < CallBudget::MaxFileBytes + 100)
        text += "garbage garbage garbage\n";
    m_folder.Write(CallBudget::FileName, text + std::to_string(Start) + " 3600\n");
    CallBudget budget(m_path);
    EXPECT_FALSE(budget.TryTake());
    EXPECT_EQ(m_folder.Read(CallBudget::FileName), std::to_string(Start) + " 6\n");
}

TEST_F(CallBudgetTest, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    // A FIFO in the file's place would have the call wait for a writer for good.
    ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
    CallBudget budget(m_path);
    try {
        budget.TryTake();
        ADD_FAILURE() << "taken";
    } catch (const base::FileError& error) {
        EXPECT_EQ(error.Message, "Cannot write file \"" + m_path + "\". It is not a regular file.");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(m_path));
}

TEST_F(CallBudgetTest, OthersLockWaitedTwoSecondsThenGivenUp)
{
    Counted({{Start, 7}});
    const base::Descriptor other(::open(m_path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(other.Get(), LOCK_EX), 0);
    CallBudget budget(m_path);
    try {
        budget.TryTake();
        ADD_FAILURE() << "taken";
    } catch (const flickr::CallBudgetLockedError& error) {
        EXPECT_NE(error.Message.find("\"" + m_path + "\""), std::string::npos) << error.Message;
    }
    // Waited through the program's one wait, which the clock follows here.
    EXPECT_EQ(m_clock.Now(), Start + 2);
    EXPECT_EQ(m_folder.Read(CallBudget::FileName), std::to_string(Start) + " 7\n");

    ASSERT_EQ(::flock(other.Get(), LOCK_UN), 0);
    EXPECT_FALSE(budget.TryTake());
}

TEST_F(CallBudgetTest, ProgramsSharingTheFileLoseNoCall)
{
    const YieldingSleeps waits;
    // Each budget opens the file for itself, as two programs on one data folder would.
    std::vector<std::thread> programs;
    for (int p = 0; p < 2; ++p)
        programs.emplace_back([this] {
            CallBudget budget(m_path);
            for (int i = 0; i < 150;) {
                try {
                    budget.TryTake();
                    ++i;
                } catch (const flickr::CallBudgetLockedError&) {
                    // The other's lock outlasted the yields: that call counted nothing.
                }
            }
        });
    for (auto& program : programs)
        program.join();
    EXPECT_EQ(m_folder.Read(CallBudget::FileName), std::to_string(Start) + " 300\n");
}

TEST_F(CallBudgetTest, AFileThatCannotBeWrittenIsAnError)
{
    CallBudget budget(m_folder.File("missing/") + CallBudget::FileName);
    EXPECT_THROW(budget.TryTake(), base::FileError);
}

} // namespace
