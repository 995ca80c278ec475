#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/SqliteConnection.h"

namespace store {

enum class RunKind { Album, Photo };

// What a run scanned: an album, known by its owner's user id, or a single photo, by its id.
struct RunSubject {
    RunKind Kind = RunKind::Album;
    std::string Id;
};

// One line of a run's report: a photo's awards from one group. A group is known by its name,
// so a line keeps its history when GroupInfo.txt changes around it; of two groups of one name,
// the first line of a photo stands for both.
struct RunLine {
    std::string PhotoId;
    std::string Group;
    int Star = 0; // awards::Star's value
    // The date of each award comment counted, as many as the line's count.
    std::vector<int64_t> AwardDates;
};

struct RunRecord {
    RunSubject Subject;
    int64_t StartedAt = 0; // seconds since 1970
    int FirstPosition = 1; // "Start from" and "Photos to check"
    int PositionCount = 0;
    // The photos whose comments were counted, with or without awards; a photo that could not be
    // read is left out, so it is not taken for one without awards.
    std::vector<std::string> PhotoIds;
    std::vector<RunLine> Lines;
    // When its last photo was read: an award dated later is dated in the future (a wrong clock, a
    // forged reply) and goes to no week of the chart, though it counts for its line.
    int64_t EndedAt = 0;
    // Lines handed over one at a time after Lines, so a run of many photos need not hold them all:
    // called once, with the function that keeps each line.
    std::function<void(const std::function<void(const RunLine&)>&)> EachLine;
};

// A line of a run whose star is not the one of its photo's previous run of the same subject.
struct StarChange {
    std::string PhotoId;
    std::string Group;
    std::optional<int> PreviousStar; // none: the photo had no award of the group then
    int Star = 0;
};

// The chart's span: awards per week over this many weeks before a run.
constexpr int ChartWeeks = 12;
constexpr int64_t SecondsPerWeek = 7 * 24 * 60 * 60;

struct WeeklyAwards {
    std::string Group;
    // [0]: the seven days up to the run's start (and anything dated later, until the run's
    // end), [1]: the seven days before them, and so on.
    std::array<int, ChartWeeks> Awards{};
};

// The runs the store keeps, and what they tell against one another. Every method raises StoreError.
class RunHistory {
public:
    explicit RunHistory(Connection& connection) : m_connection(connection) {}

    // Keeps a run in one transaction; returns its id, which grows from run to run.
    int64_t Save(const RunRecord& run);

    // When the latest run of the subject began (seconds since 1970); none before its first run.
    std::optional<int64_t> LastStart(const RunSubject& subject);

    // The lines of run runId whose star changed since the latest earlier run of the same subject
    // that counted the photo, by photo id and group name. A photo no earlier run counted has no
    // change: it is not known what it had.
    std::vector<StarChange> StarChanges(int64_t runId);

    // For each group with a line in run runId, by name: the run's awards per week before it,
    // from their comments' dates.
    std::vector<WeeklyAwards> AwardsPerWeek(int64_t runId);

private:
    Connection& m_connection;
};

} // namespace store
