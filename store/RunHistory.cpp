/*
 * Stores each scan as a run with its counted photos, report lines and recent award dates, then
 * compares and charts what is stored. Save writes parents before children, as the foreign keys run
 * from run_award to run_line to run_photo to run. The other methods only query: run ids give the
 * order of runs, and run_photo tells a photo counted without awards from one not counted at all.
 */
#include "store/RunHistory.h"

#include <algorithm>

#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

namespace store {

namespace {

// The word is stored in run.kind and matched by LastStart and StarChanges, so a new spelling would
// cut a subject off from its earlier runs.
const char* KindName(RunKind kind)
{
    return kind == RunKind::Photo ? "photo" : "album";
}

} // namespace

int64_t RunHistory::Save(const RunRecord& run)
{
    Transaction transaction(m_connection);
    Statement insertRun(m_connection, "INSERT INTO run (kind, subject, started_at, first_position, position_count) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
    insertRun.Bind(1, KindName(run.Subject.Kind))
        .Bind(2, run.Subject.Id)
        .Bind(3, run.StartedAt)
        .Bind(4, run.FirstPosition)
        .Bind(5, run.PositionCount);
    insertRun.Step();
    // The id must be read before Reset, which discards the row. The reset itself ends the INSERT,
    // since SQLite will not commit while a writing statement is still in progress.
    const int64_t runId = insertRun.Int(0);
    insertRun.Reset();

    // OR IGNORE lets an id appear twice in PhotoIds, and lets keepLine insert a photo that is
    // already there.
    Statement insertPhoto(m_connection, "INSERT OR IGNORE INTO run_photo (run_id, photo_id) VALUES (?1, ?2)");
    insertPhoto.Bind(1, runId);
    for (const std::string& photoId : run.PhotoIds)
        insertPhoto.Bind(2, photoId).Run();

    Statement insertLine(m_connection, "INSERT OR IGNORE INTO run_line (run_id, photo_id, group_name, count, star) "
                                       "VALUES (?1, ?2, ?3, ?4, ?5)");
    Statement insertAward(m_connection,
                          "INSERT INTO run_award (run_id, photo_id, group_name, date_created) VALUES (?1, ?2, ?3, ?4)");
    insertLine.Bind(1, runId);
    // ChartWeeks * SecondsPerWeek is 7257600 seconds. An award dated exactly that long before the
    // start would fall in week 12, past the last index 11, so the lower bound below is strict.
    insertAward.Bind(1, runId);
    // Older awards, and those from the future, never reach the chart.
    const int64_t chartStart = run.StartedAt - ChartWeeks * SecondsPerWeek;
    const auto keepLine = [&](const RunLine& line) {
        // A line's photo was counted, whether or not the caller listed it.
        insertPhoto.Bind(2, line.PhotoId).Run();
        // The key is run, photo and group name, so a second line with the same three leaves the
        // first one's count and star in place.
        insertLine.Bind(2, line.PhotoId)
            .Bind(3, line.Group)
            .Bind(4, static_cast<int64_t>(line.AwardDates.size()))
            .Bind(5, line.Star)
            .Run();
        insertAward.Bind(2, line.PhotoId).Bind(3, line.Group);
        for (const int64_t date : line.AwardDates) {
            // The upper bound is the run's end, not its start, so comments that arrived during the
            // scan are kept. EndedAt must be set by the caller: left at 0, it shuts out all dates
            // after 1970.
            if (date > chartStart && date <= run.EndedAt)
                insertAward.Bind(4, date).Run();
        }
    };
    for (const RunLine& line : run.Lines)
        keepLine(line);
    // keepLine refers to this call's local statements, so EachLine must use it before returning
    // and not store it. It runs inside the open transaction, and an exception from it leaves
    // before Commit.
    if (run.EachLine)
        run.EachLine(keepLine);
    transaction.Commit();
    return runId;
}

// The latest run is the one with the highest id, not the latest started_at, so a clock put back
// does not change the answer.
std::optional<int64_t> RunHistory::LastStart(const RunSubject& subject)
{
    Statement select(m_connection,
                     "SELECT started_at FROM run WHERE kind = ?1 AND subject = ?2 ORDER BY id DESC LIMIT 1");
    select.Bind(1, KindName(subject.Kind)).Bind(2, subject.Id);
    if (!select.Step())
        return std::nullopt;
    return select.Int(0);
}

// IS NOT compares NULL as a value: a photo counted in run 3 without a line for the group and given
// star 2 in run 5 yields a change from none to 2, where <> would drop it. The previous run is
// sought per photo, so it may be older than the subject's last run if that one could not read the
// photo. Only lines of runId are examined, so a group whose awards all vanished is not reported.
std::vector<StarChange> RunHistory::StarChanges(int64_t runId)
{
    // For each line, the latest earlier run of the subject that counted its photo, then the
    // photo's star of that group there (NULL: no line).
    Statement select(m_connection, R"(
        WITH this AS (SELECT id, kind, subject FROM run WHERE id = ?1),
        line AS (
            SELECT l.photo_id, l.group_name, l.star,
                   (SELECT MAX(p.run_id) FROM run_photo p JOIN run r ON r.id = p.run_id
                    WHERE p.photo_id = l.photo_id AND p.run_id < this.id
                      AND r.kind = this.kind AND r.subject = this.subject) AS previous_run
            FROM run_line l, this WHERE l.run_id = this.id),
        compared AS (
            SELECT photo_id, group_name, star, previous_run,
                   (SELECT p.star FROM run_line p WHERE p.run_id = line.previous_run
                      AND p.photo_id = line.photo_id AND p.group_name = line.group_name) AS previous_star
            FROM line)
        SELECT photo_id, group_name, previous_star, star FROM compared
        WHERE previous_run IS NOT NULL AND previous_star IS NOT star
        ORDER BY photo_id, group_name)");
    select.Bind(1, runId);
    std::vector<StarChange> changes;
    while (select.Step()) {
        changes.push_back({select.Text(0), select.Text(1),
                           select.IsNull(2) ? std::nullopt : std::optional<int>(static_cast<int>(select.Int(2))),
                           static_cast<int>(select.Int(3))});
    }
    return changes;
}

std::vector<WeeklyAwards> RunHistory::AwardsPerWeek(int64_t runId)
{
    std::vector<WeeklyAwards> groups;
    // Groups come from the lines, not from the award dates, so one whose awards are all older than
    // the chart still appears, with twelve zeros.
    Statement names(m_connection, "SELECT DISTINCT group_name FROM run_line WHERE run_id = ?1 ORDER BY group_name");
    names.Bind(1, runId);
    while (names.Step())
        groups.push_back({names.Text(0), {}});

    // A comment dated after the run's start (it came in while the run went on) is of week 0.
    Statement weeks(m_connection, "SELECT a.group_name, MAX(0, (r.started_at - a.date_created) / ?2) AS week, COUNT(*) "
                                  "FROM run_award a JOIN run r ON r.id = a.run_id WHERE a.run_id = ?1 "
                                  "GROUP BY a.group_name, week");
    // Integer division gives the week: an award 10 days before the start is 864000 / 604800 = 1.
    // MAX with two arguments is SQLite's scalar form and lifts negative weeks to 0.
    weeks.Bind(1, runId).Bind(2, SecondsPerWeek);
    while (weeks.Step()) {
        const std::string name = weeks.Text(0);
        const int64_t week = weeks.Int(1);
        // The binary search relies on the ORDER BY above: SQLite's default collation compares
        // bytes, as std::string's < does. A different collation in that query would make groups be
        // missed.
        const auto group = std::lower_bound(groups.begin(), groups.end(), name,
                                            [](const WeeklyAwards& g, const std::string& n) { return g.Group < n; });
        // The week test keeps the index inside the array.
        if (group != groups.end() && group->Group == name && week < ChartWeeks)
            group->Awards[static_cast<size_t>(week)] = static_cast<int>(weeks.Int(2));
    }
    return groups;
}

} // namespace store
