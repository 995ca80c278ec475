/*
 * Holds the table definitions and the checks that tell what a store file contains. A new store
 * gets both SQL texts and the version number from CreateSchema, while a version 1 store gets only
 * the pool tables, through Migrate. Both ways use the same pool text, so they end in the same
 * layout. The remaining functions only look at the version number and at SQLite's own list of
 * schema entries.
 */
#include "store/Schema.h"

#include <array>
#include <string>

#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

namespace store {

namespace {

// Times are whole seconds since 1970 (UTC), as Flickr gives them.
constexpr const char* CreateTables = R"(
-- A photo read from the service. read_at 0: to be read again at the next run.
CREATE TABLE photo (
    id TEXT PRIMARY KEY NOT NULL,
    title TEXT NOT NULL,
    page_address TEXT NOT NULL,
    picture_address TEXT NOT NULL,
    last_update INTEGER NOT NULL,
    read_at INTEGER NOT NULL
);

-- Its comments in the reply's order: the chunk as cut from the reply, which the award
-- matching reads, and the fields of the comment element.
CREATE TABLE comment (
    photo_id TEXT NOT NULL REFERENCES photo(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    id TEXT NOT NULL,
    author_id TEXT NOT NULL,
    author_name TEXT NOT NULL,
    date_created INTEGER NOT NULL,
    text TEXT NOT NULL,
    chunk TEXT NOT NULL,
    PRIMARY KEY (photo_id, position)
);

-- One scan: of an album (subject: the user id) or of a single photo (subject: its id).
CREATE TABLE run (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,
    subject TEXT NOT NULL,
    started_at INTEGER NOT NULL,
    first_position INTEGER NOT NULL,
    position_count INTEGER NOT NULL
);
CREATE INDEX run_by_subject ON run(kind, subject, id);

-- The photos a run counted, whether or not they had awards.
CREATE TABLE run_photo (
    run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,
    photo_id TEXT NOT NULL,
    PRIMARY KEY (run_id, photo_id)
) WITHOUT ROWID;
CREATE INDEX run_photo_by_photo ON run_photo(photo_id, run_id);

-- A report line: a photo's awards from one group and its star.
CREATE TABLE run_line (
    run_id INTEGER NOT NULL,
    photo_id TEXT NOT NULL,
    group_name TEXT NOT NULL,
    count INTEGER NOT NULL,
    star INTEGER NOT NULL,
    PRIMARY KEY (run_id, photo_id, group_name),
    FOREIGN KEY (run_id, photo_id) REFERENCES run_photo(run_id, photo_id) ON DELETE CASCADE
) WITHOUT ROWID;

-- The dates of a line's awards that fall within the chart's weeks before the run.
CREATE TABLE run_award (
    run_id INTEGER NOT NULL,
    photo_id TEXT NOT NULL,
    group_name TEXT NOT NULL,
    date_created INTEGER NOT NULL,
    FOREIGN KEY (run_id, photo_id, group_name) REFERENCES run_line(run_id, photo_id, group_name) ON DELETE CASCADE
);
CREATE INDEX run_award_by_run ON run_award(run_id, group_name, photo_id);
)";

// Kept apart from CreateTables because the step from version 1 runs it alone. An edit here
// therefore changes what that step makes as well as what new stores get.
constexpr const char* CreatePoolTablesSql = R"(
-- An award group (by its name in GroupInfo.txt) linked to one of the user's groups on the service.
CREATE TABLE group_link (
    award_group TEXT PRIMARY KEY NOT NULL,
    group_id TEXT NOT NULL,
    group_name TEXT NOT NULL
);

-- The user's photos in a group's pool (state 'pool') or its pending queue ('pending').
CREATE TABLE pool_photo (
    group_id TEXT NOT NULL,
    photo_id TEXT NOT NULL,
    state TEXT NOT NULL,
    PRIMARY KEY (group_id, photo_id)
) WITHOUT ROWID;

-- Every add to a pool and what came of it.
CREATE TABLE pool_add (
    id INTEGER PRIMARY KEY,
    added_at INTEGER NOT NULL,
    group_id TEXT NOT NULL,
    photo_id TEXT NOT NULL,
    outcome TEXT NOT NULL
);
CREATE INDEX pool_add_by_photo ON pool_add(photo_id, group_id);
)";

// HoldsSchema looks for exactly these names, so a table added to the SQL needs its name here too,
// or its absence goes unnoticed.
constexpr std::array TableNames = {"photo",     "comment",    "run",        "run_photo", "run_line",
                                   "run_award", "group_link", "pool_photo", "pool_add"};

} // namespace

void CreateSchema(Connection& connection)
{
    Transaction transaction(connection);
    connection.Execute(CreateTables);
    connection.Execute(CreatePoolTablesSql);
    connection.Execute(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    transaction.Commit();
}

// Opens no transaction and sets no version, as Migrate does both around its steps. The SQL has no
// IF NOT EXISTS: on a version 1 file that already has one of these tables SQLite reports
// SQLITE_ERROR, which Migrate counts as a layout fault.
void CreatePoolTables(Connection& connection)
{
    connection.Execute(CreatePoolTablesSql);
}

// SQLite gives 0 for any database whose user_version was never set, so 0 alone does not prove that
// the file is empty; HoldsNoTable answers that.
int StoredSchemaVersion(Connection& connection)
{
    Statement version(connection, "PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

// Checks names only: a table with other columns passes, and a missing index is not noticed.
// Migrate calls it before committing, so a false there keeps the migration from being committed.
bool HoldsSchema(Connection& connection)
{
    Statement table(connection, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    for (const char* name : TableNames) {
        table.Bind(1, name);
        const bool found = table.Step();
        // Reset comes before the early return and before the next Bind, which SQLite would refuse
        // on a statement still holding a row.
        table.Reset();
        if (!found)
            return false;
    }
    return true;
}

bool HoldsNoTable(Connection& connection)
{
    // No filter on type: an index, view or trigger also makes the file count as not empty.
    Statement any(connection, "SELECT 1 FROM sqlite_schema LIMIT 1");
    return !any.Step();
}

} // namespace store
