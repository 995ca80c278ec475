// A store of an earlier version is brought to this one with its history whole, all at once or
// not at all. The file is built here from the layout of version 1 as it was shipped, so it stays
// a version 1 file when the layout changes.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <stdexcept>
#include <string>

#include "store/Migration.h"
#include "store/Schema.h"
#include "store/SqliteConnection.h"
#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"
#include "store/Store.h"
#include "store/StoreErrors.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* VersionOneLayout = R"(
CREATE TABLE photo (id TEXT PRIMARY KEY NOT NULL, title TEXT NOT NULL, page_address TEXT NOT NULL,
    picture_address TEXT NOT NULL, last_update INTEGER NOT NULL, read_at INTEGER NOT NULL);
CREATE TABLE comment (photo_id TEXT NOT NULL REFERENCES photo(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, id TEXT NOT NULL, author_id TEXT NOT NULL, author_name TEXT NOT NULL,
    date_created INTEGER NOT NULL, text TEXT NOT NULL, chunk TEXT NOT NULL, PRIMARY KEY (photo_id, position));
CREATE TABLE run (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, subject TEXT NOT NULL, started_at INTEGER NOT NULL,
    first_position INTEGER NOT NULL, position_count INTEGER NOT NULL);
CREATE INDEX run_by_subject ON run(kind, subject, id);
CREATE TABLE run_photo (run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE, photo_id TEXT NOT NULL,
    PRIMARY KEY (run_id, photo_id)) WITHOUT ROWID;
CREATE INDEX run_photo_by_photo ON run_photo(photo_id, run_id);
CREATE TABLE run_line (run_id INTEGER NOT NULL, photo_id TEXT NOT NULL, group_name TEXT NOT NULL,
    count INTEGER NOT NULL, star INTEGER NOT NULL, PRIMARY KEY (run_id, photo_id, group_name),
    FOREIGN KEY (run_id, photo_id) REFERENCES run_photo(run_id, photo_id) ON DELETE CASCADE) WITHOUT ROWID;
CREATE TABLE run_award (run_id INTEGER NOT NULL, photo_id TEXT NOT NULL, group_name TEXT NOT NULL,
    date_created INTEGER NOT NULL, FOREIGN KEY (run_id, photo_id, group_name)
    REFERENCES run_line(run_id, photo_id, group_name) ON DELETE CASCADE);
CREATE INDEX run_award_by_run ON run_award(run_id, group_name, photo_id);
PRAGMA user_version = 1;
)";

// Two photos, one to be read again, and two runs of their album: Gold of 101 went from a first
// to a second chance, 102 got its first Silver. The second run's awards fall into weeks 0 and 1.
constexpr const char* VersionOneHistory = R"(
INSERT INTO photo VALUES ('101', 'Dawn', 'https://www.flickr.com/photos/me/101/', 'https://live.example/101_b.jpg',
    1699000000, 1700000100);
INSERT INTO photo VALUES ('102', 'Dusk', 'https://www.flickr.com/photos/me/102/', 'https://live.example/102_b.jpg',
    1698000000, 0);
INSERT INTO comment VALUES ('101', 0, 'c1', '2@N00', 'Ann', 1699500000, 'Gold!', '<comment id="c1">Gold!</comment>');
INSERT INTO comment VALUES ('101', 1, 'c2', '3@N00', 'Bo', 1699990000, 'Gold again', '<comment id="c2">Gold again</comment>');
INSERT INTO run VALUES (1, 'album', '1@N00', 1699000000, 1, 2);
INSERT INTO run VALUES (2, 'album', '1@N00', 1700000000, 1, 2);
INSERT INTO run_photo VALUES (1, '101'), (1, '102'), (2, '101'), (2, '102');
INSERT INTO run_line VALUES (1, '101', 'Gold', 1, 1), (2, '101', 'Gold', 2, 2), (2, '102', 'Silver', 1, 1);
INSERT INTO run_award VALUES (1, '101', 'Gold', 1698900000), (2, '101', 'Gold', 1699500000),
    (2, '101', 'Gold', 1699990000), (2, '102', 'Silver', 1699300000);
)";

int64_t Count(store::Connection& connection, const std::string& table)
{
    store::Statement count(connection, "SELECT COUNT(*) FROM " + table);
    return count.Step() ? count.Int(0) : -1;
}

int64_t Version(store::Connection& connection)
{
    store::Statement version(connection, "PRAGMA user_version");
    return version.Step() ? version.Int(0) : -1;
}

// Changes of a layout that never shipped: a table filled from the photos (beside the tables the
// layout now asks for), then a column of it, which only the first step's table can take.
constexpr store::MigrationStep AddNotes = {1, [](store::Connection& connection) {
                                               store::CreatePoolTables(connection);
                                               connection.Execute("CREATE TABLE note (photo_id TEXT NOT NULL "
                                                                  "REFERENCES photo(id), text TEXT NOT NULL);"
                                                                  "INSERT INTO note SELECT id, title FROM photo");
                                           }};
constexpr store::MigrationStep MarkNotes = {2, [](store::Connection& connection) {
                                                connection.Execute(
                                                    "ALTER TABLE note ADD COLUMN seen INTEGER NOT NULL DEFAULT 0;"
                                                    "UPDATE note SET seen = 1");
                                            }};

class StoreMigration : public testing::Test {
protected:
    TempFolder m_folder;
    const std::string m_path = m_folder.File(store::Store::FileName);

    void SetUp() override
    {
        m_folder.Write(store::Store::FileName, "");
        store::Connection made(m_path);
        made.Execute(VersionOneLayout);
        made.Execute(VersionOneHistory);
    }
};

TEST_F(StoreMigration, VersionOneOpensWithItsHistoryWhole)
{
    {
        store::Store opened(m_folder.Folder());
        EXPECT_FALSE(opened.SetAside().has_value());

        EXPECT_EQ(opened.Photos().Photo("101"),
                  (store::StoredPhoto{"101", "Dawn", "https://www.flickr.com/photos/me/101/",
                                      "https://live.example/101_b.jpg", 1699000000, 1700000100}));
        EXPECT_EQ(opened.Photos().Comments("101"),
                  (std::vector<store::StoredComment>{
                      {"c1", "2@N00", "Ann", 1699500000, "Gold!", R"(<comment id="c1">Gold!</comment>)"},
                      {"c2", "3@N00", "Bo", 1699990000, "Gold again", R"(<comment id="c2">Gold again</comment>)"}}));
        EXPECT_TRUE(opened.Photos().MustRead("102", 1698000000, 1700000200, 7)) << "still to be read again";
        EXPECT_FALSE(opened.Photos().MustRead("101", 1699000000, 1700000200, 7));

        const auto changes = opened.Runs().StarChanges(2);
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0].PhotoId + changes[0].Group, "101Gold");
        EXPECT_EQ(changes[0].PreviousStar, 1);
        EXPECT_EQ(changes[0].Star, 2);
        EXPECT_EQ(changes[1].PhotoId + changes[1].Group, "102Silver");
        EXPECT_EQ(changes[1].PreviousStar, std::nullopt);
        EXPECT_EQ(changes[1].Star, 1);

        const auto weeks = opened.Runs().AwardsPerWeek(2);
        ASSERT_EQ(weeks.size(), 2u);
        EXPECT_EQ(weeks[0].Group, "Gold");
        EXPECT_EQ(weeks[0].Awards, (std::array<int, store::ChartWeeks>{2}));
        EXPECT_EQ(weeks[1].Group, "Silver");
        EXPECT_EQ(weeks[1].Awards, (std::array<int, store::ChartWeeks>{0, 1}));

        // The tables of the pools come empty and take what posting keeps.
        EXPECT_TRUE(opened.Pools().Links().empty());
        opened.Pools().Link("Gold", {"1@N20", "Gold Hall"});
        opened.Pools().RecordAdd({1700100000, "1@N20", "101", "added"});
        EXPECT_EQ(opened.Pools().Adds("101"), (std::vector<store::PoolAdd>{{1700100000, "1@N20", "101", "added"}}));

        // The next run follows the kept ones.
        EXPECT_EQ(opened.Runs().Save({{store::RunKind::Album, "1@N00"}, 1700100000, 1, 1, {"101"}, {}, 1700100000, {}}),
                  3);
    }
    store::Connection reopened(m_path);
    EXPECT_EQ(Version(reopened), store::SchemaVersion);
    EXPECT_EQ(Count(reopened, "run_award"), 4);
}

TEST_F(StoreMigration, EachStepRunsOnceFromTheFilesVersion)
{
    store::Connection connection(m_path);
    const store::MigrationStep steps[] = {AddNotes, MarkNotes};

    ASSERT_TRUE(store::Migrate(connection, 1, std::span(steps, 1)));
    EXPECT_EQ(Version(connection), 2);
    EXPECT_EQ(Count(connection, "note"), 2);

    // A version 2 file takes the second step only: the first one's table is there already.
    ASSERT_TRUE(store::Migrate(connection, 2, steps));
    EXPECT_EQ(Version(connection), 3);
    EXPECT_EQ(Count(connection, "note WHERE seen = 1"), 2);
    ASSERT_TRUE(store::Migrate(connection, 3, steps));
    EXPECT_EQ(Version(connection), 3);

    for (const auto& [table, rows] :
         {std::pair{"photo", 2}, {"comment", 2}, {"run", 2}, {"run_photo", 4}, {"run_line", 3}, {"run_award", 4}})
        EXPECT_EQ(Count(connection, table), rows) << table;

    EXPECT_THROW(store::Migrate(connection, 0, steps), std::logic_error) << "no step from an empty file";
}

TEST_F(StoreMigration, AFailedStepLeavesTheFileAsItWas)
{
    using Apply = void (*)(store::Connection&);
    const struct {
        const char* Case;
        Apply Failing;
        bool Raises; // rather than answering that the file is no store of its version
    } cases[] = {
        {"a statement the file's tables cannot take",
         [](store::Connection& c) { c.Execute("INSERT INTO missing SELECT * FROM photo"); }, false},
        {"a value that breaks a constraint", [](store::Connection& c) { c.Execute("UPDATE comment SET position = 0"); },
         false},
        {"a table of the layout left out", [](store::Connection& c) { c.Execute("DROP TABLE run_award"); }, false},
        {"a reference left dangling", [](store::Connection& c) { c.Execute("DELETE FROM photo WHERE id = '101'"); },
         false},
        {"the disk filling up", [](store::Connection&) { throw store::StoreError("disk full", SQLITE_FULL); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::string before = m_folder.Read(store::Store::FileName);
        store::Connection connection(m_path);
        const store::MigrationStep steps[] = {AddNotes, {2, c.Failing}};
        if (c.Raises)
            EXPECT_THROW(store::Migrate(connection, 1, steps), store::StoreError);
        else
            EXPECT_FALSE(store::Migrate(connection, 1, steps));
        EXPECT_EQ(m_folder.Read(store::Store::FileName), before);
        EXPECT_NO_THROW(store::Transaction{connection}) << "no transaction left open";
    }
}

} // namespace
