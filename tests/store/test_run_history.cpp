// Runs kept with their lines, the stars that changed since a photo's previous run of the same
// album, and each group's awards per week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/Store.h"
#include "tests/support/TempFolder.h"

namespace store {

bool operator==(const StarChange& a, const StarChange& b)
{
    return a.PhotoId == b.PhotoId && a.Group == b.Group && a.PreviousStar == b.PreviousStar && a.Star == b.Star;
}

void PrintTo(const StarChange& change, std::ostream* out)
{
    *out << change.PhotoId << "/" << change.Group << ": "
         << (change.PreviousStar ? std::to_string(*change.PreviousStar) : "none") << " -> " << change.Star;
}

} // namespace store

namespace {

using store::RunKind;
using store::RunLine;
using store::RunRecord;
using store::StarChange;

constexpr int64_t Now = 1'700'000'000;
constexpr int64_t Week = 7 * 24 * 60 * 60;
constexpr int Passed = 1, SecondChance = 2, Failed = 4;

// A line whose awards are all dated a day before the run.
RunLine Line(const std::string& photo, const std::string& group, int star, int count = 1)
{
    return {photo, group, star, std::vector<int64_t>(static_cast<size_t>(count), Now - Week / 7)};
}

RunRecord Record(RunKind kind, const std::string& subject, std::vector<std::string> photos, std::vector<RunLine> lines)
{
    return {{kind, subject},  Now,        1, static_cast<int>(photos.size()), std::move(photos),
            std::move(lines), Now + 3600, {}};
}

class RunHistory : public testing::Test {
protected:
    TempFolder m_folder;
    store::Store m_store{m_folder.Folder()};
    store::RunHistory& m_runs = m_store.Runs();
};

TEST_F(RunHistory, LineChangedWhenStarDiffersFromPreviousRun)
{
    const int64_t first =
        m_runs.Save(Record(RunKind::Album, "1@N00", {"p1", "p2", "p3"},
                           {Line("p1", "G1", Passed, 5), Line("p2", "G1", Failed), Line("p2", "G2", 2)}));
    EXPECT_TRUE(m_runs.StarChanges(first).empty()) << "nothing to compare the first run with";

    // Other albums and single-photo runs of the same photos are not this album's history.
    m_runs.Save(Record(RunKind::Album, "2@N00", {"p1", "p2"}, {Line("p1", "G1", Failed), Line("p2", "G1", Passed)}));
    m_runs.Save(Record(RunKind::Photo, "p2", {"p2"}, {Line("p2", "G1", Failed)}));

    // p3 is not scanned this time and p4 for the first time; p2 lost its G2 line; the group of
    // one name twice keeps the first line.
    const int64_t second =
        m_runs.Save(Record(RunKind::Album, "1@N00", {"p1", "p2", "p4"},
                           {Line("p1", "G1", Passed, 6), Line("p1", "G2", Failed), Line("p2", "G1", SecondChance, 3),
                            Line("p4", "G1", Passed), Line("p1", "G2", Passed)}));
    EXPECT_GT(second, first);
    EXPECT_EQ(m_runs.StarChanges(second), (std::vector<StarChange>{
                                              {"p1", "G2", std::nullopt, Failed},
                                              {"p2", "G1", Failed, SecondChance},
                                          }));

    // p3's previous run is the first one, where it had no line; p1's is the second.
    const int64_t third = m_runs.Save(
        Record(RunKind::Album, "1@N00", {"p3", "p1"}, {Line("p3", "G1", Passed), Line("p1", "G2", Failed)}));
    EXPECT_EQ(m_runs.StarChanges(third), (std::vector<StarChange>{{"p3", "G1", std::nullopt, Passed}}));

    // A line's photo counts as scanned even when the record leaves it out of its photos.
    const int64_t fourth = m_runs.Save(Record(RunKind::Album, "1@N00", {}, {Line("p4", "G1", Failed)}));
    EXPECT_EQ(m_runs.StarChanges(fourth), (std::vector<StarChange>{{"p4", "G1", Passed, Failed}}));
    const int64_t fifth = m_runs.Save(Record(RunKind::Album, "1@N00", {}, {Line("p4", "G1", Failed)}));
    EXPECT_TRUE(m_runs.StarChanges(fifth).empty());

    EXPECT_TRUE(m_runs.StarChanges(fifth + 1).empty()) << "no such run";
}

TEST_F(RunHistory, AwardsPerWeekCountCommentDatesBeforeRun)
{
    // The run read its photos for an hour; an award dated after that is from the future.
    RunLine recent{"p1",
                   "Macro",
                   Passed,
                   {Now - 1, Now + 600, Now - Week, Now - Week + 1, Now - 12 * Week + 1, Now + 3601, Now + 400 * Week}};
    RunLine sameGroupOtherPhoto{"p2", "Macro", Failed, {Now - 3 * Week - 5}};
    RunLine old{"p1", "Landscapes", Failed, {Now - 12 * Week, Now - 400 * Week}};
    const int64_t run = m_runs.Save(Record(RunKind::Album, "1@N00", {"p1", "p2"}, {recent, sameGroupOtherPhoto, old}));

    const std::vector<store::WeeklyAwards> weeks = m_runs.AwardsPerWeek(run);
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].Group, "Landscapes");
    EXPECT_EQ(weeks[0].Awards, (std::array<int, store::ChartWeeks>{})) << "its awards are older than the chart";
    EXPECT_EQ(weeks[1].Group, "Macro");
    // Week 0: a second before, one that came in during the run, and a second short of seven days;
    // week 1: seven days exactly; week 3: the other photo's; week 11: the chart's first second.
    EXPECT_EQ(weeks[1].Awards, (std::array<int, store::ChartWeeks>{3, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));

    EXPECT_TRUE(m_runs.AwardsPerWeek(run + 1).empty()) << "no such run";
}

} // namespace
