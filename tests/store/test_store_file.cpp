// The store's file: owner-only and versioned; a damaged, foreign or newer file moved aside whole
// for a new store; one Quillmark at a time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "base/Translation.h"
#include "store/SetAside.h"
#include "store/SqliteConnection.h"
#include "store/SqliteStatement.h"
#include "store/Store.h"
#include "store/StoreErrors.h"
#include "tests/support/FileMode.h"
#include "tests/support/MovingClock.h"
#include "tests/support/TempFolder.h"

// Opens the store on files that are sound, damaged, foreign, newer or already held, and checks
// what it reports, throws and leaves in the folder. The tests prepare these states behind the
// store's back, with raw connections and plain file writes, and only then open a store. A folder's
// store can be held once at a time, so blocks end one store before the next opens, except where
// the refusal itself is tested. Holding is tried from a forked child, within one process and
// across a spawned program, which is given this environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using store::SetAsideReason;

// Reads the version over a connection of its own, so the answer comes from the file and not from
// the store's code. The -1 for a missing row matches no version expected here.
int64_t UserVersion(const std::string& path)
{
    store::Connection connection(path);
    store::Statement version(connection, "PRAGMA user_version");
    return version.Step() ? version.Int(0) : -1;
}

class StoreFile : public testing::Test {
protected:
    TempFolder m_folder;
    // Members are initialised in the order they are declared, so this must stay below m_folder,
    // which it calls.
    const std::string m_path = m_folder.File(store::Store::FileName);

    // A store with some photos in it, closed again.
    void MakeStore(int photos)
    {
        // Ids count up from 1000. Each photo brings 20 comments of 500 bytes of text, so 60 photos
        // make at least 600,000 bytes, well above the 65,536 that the damaged-page case asks for.
        store::Store made(m_folder.Folder());
        for (int i = 0; i < photos; ++i) {
            const std::string id = std::to_string(1000 + i);
            std::vector<store::StoredComment> comments;
            for (int c = 0; c < 20; ++c)
                comments.push_back({id + "-" + std::to_string(c), "1@N00", "someone", 1'400'000'000 + c,
                                    std::string(200, 'x'), std::string(300, 'y')});
            made.Photos().Save({id, "title", "page", "picture", 1'600'000'000, 1'700'000'000}, comments);
        }
    }
};

TEST_F(StoreFile, IsOwnerOnlyAndCarriesItsVersion)
{
    // With this umask a file created in the ordinary way would be readable by others, so 0600
    // below has to come from the store itself. The umask belongs to the whole process and is put
    // back at the end.
    const mode_t umask = ::umask(022);
    {
        store::Store made(m_folder.Folder());
    }
    EXPECT_EQ(FileMode(m_path), 0600u);
    EXPECT_EQ(FileMode(m_path + ".lock"), 0600u);
    EXPECT_EQ(UserVersion(m_path), 1);

    // A store copied in with wider rights is narrowed again.
    ASSERT_EQ(::chmod(m_path.c_str(), 0644), 0);
    {
        store::Store opened(m_folder.Folder());
    }
    EXPECT_EQ(FileMode(m_path), 0600u);
    ::umask(umask);
}

TEST_F(StoreFile, AFileThatIsNoUsableStoreIsMovedAsideWholeForANewOne)
{
    // Each Prepare leaves a file at m_path in a folder otherwise empty of stores, and closes it
    // before the store under test is opened.
    const struct {
        const char* Case;
        std::function<void()> Prepare;
        SetAsideReason Reason;
    } cases[] = {
        {"not an SQLite file", [this] { WriteWholeFile(m_path, std::string(5000, 'z') + "not a database"); },
         SetAsideReason::Unreadable},
        {"another program's database",
         [this] {
             // SQLite takes an empty file for an empty database, so this becomes a sound database
             // that merely lacks the store's tables.
             WriteWholeFile(m_path, "");
             store::Connection(m_path).Execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')");
         },
         SetAsideReason::Unreadable},
        {"a store with a damaged page",
         [this] {
             MakeStore(60);
             const auto size = fs::file_size(m_path);
             ASSERT_GT(size, 16u * 4096u);
             const int file = ::open(m_path.c_str(), O_WRONLY);
             const std::string damage(4096, '\xff');
             // The offset is half the size rounded down to a multiple of 4096: 700,416 bytes give
             // 350,208 and then 348,160. The header at the start and the file's length stay as
             // they were, so the damage shows only when the pages themselves are looked at.
             ASSERT_EQ(::pwrite(file, damage.data(), damage.size(), static_cast<off_t>(size / 2 / 4096 * 4096)), 4096);
             ::close(file);
         },
         SetAsideReason::Unreadable},
        {"a store without one of its tables",
         [this] {
             MakeStore(1);
             // The version number is untouched, so it alone cannot tell that this store is
             // incomplete.
             store::Connection(m_path).Execute("DROP TABLE run_award");
         },
         SetAsideReason::Unreadable},
        {"a store of a newer Quillmark",
         [this] {
             MakeStore(3);
             // All tables are still in place; only the number, 2 instead of 1, makes this store a
             // newer one.
             store::Connection(m_path).Execute("PRAGMA user_version = 2");
         },
         SetAsideReason::Newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        c.Prepare();
        // Read before the store opens, because opening moves the file away from this path.
        const std::string before = ReadWholeFile(m_path);
        {
            store::Store opened(m_folder.Folder());
            ASSERT_TRUE(opened.SetAside().has_value());
            const store::SetAsideStore& aside = *opened.SetAside();
            EXPECT_EQ(aside.Reason, c.Reason);
            EXPECT_EQ(aside.StorePath, m_path);
            // Only the start of the name is checked, since what follows depends on the moment of
            // the move.
            EXPECT_TRUE(
                aside.NewPath.starts_with(m_path + (c.Reason == SetAsideReason::Newer ? ".newer-" : ".unreadable-")))
                << aside.NewPath;
            EXPECT_EQ(ReadWholeFile(aside.NewPath), before) << "the old file is kept as it was";
            const std::string message = store::SetAsideMessage(aside);
            EXPECT_NE(message.find(m_path), std::string::npos) << message;
            EXPECT_NE(message.find(aside.NewPath), std::string::npos) << message;

            // The new store works, owner-only.
            EXPECT_EQ(opened.Photos().Photo("1000"), std::nullopt);
            opened.Photos().Save({"1", "t", "p", "i", 5, 6}, {});
            EXPECT_EQ(FileMode(m_path), 0600u);
        }
        // The move is reported only by the store that made it; the next one finds a usable file
        // with the photo just saved.
        store::Store again(m_folder.Folder());
        EXPECT_FALSE(again.SetAside().has_value());
        EXPECT_TRUE(again.Photos().Photo("1").has_value());
        // The next case must not find this one's files. The store called again still has its own
        // open here, which POSIX allows for a removed file.
        for (const auto& entry : fs::directory_iterator(m_folder.Path))
            fs::remove(entry.path());
    }
}

TEST_F(StoreFile, MovingAsideTakesTheJournalsAlongAndNeverOverwrites)
{
    // Two moves in quick succession mostly fall into the same second, where a name made from the
    // time alone would come out the same twice.
    for (const char* content : {"first", "second"}) {
        WriteWholeFile(m_path, content);
        WriteWholeFile(m_path + "-journal", std::string(content) + " journal");
        WriteWholeFile(m_path + "-wal", std::string(content) + " log");
        store::MoveAside(m_path, SetAsideReason::Unreadable);
        EXPECT_FALSE(fs::exists(m_path));
        EXPECT_FALSE(fs::exists(m_path + "-journal"));
        EXPECT_FALSE(fs::exists(m_path + "-wal"));
    }
    // Both moves of the same second have names of their own.
    std::map<std::string, std::string> moved;
    for (const auto& entry : fs::directory_iterator(m_folder.Path))
        moved[entry.path().filename().string()] = ReadWholeFile(entry.path());
    // Two moves of three files each; an overwritten file would leave fewer than six.
    ASSERT_EQ(moved.size(), 6u);
    int firsts = 0;
    for (const auto& [name, bytes] : moved) {
        // Cutting the 8 characters of "-journal", or the 4 of "-wal", gives the name of the store
        // it belongs to. The contents must then pair up, "first" with "first journal"; at() throws
        // if that store is not there.
        if (name.ends_with("-journal"))
            EXPECT_EQ(bytes, moved.at(name.substr(0, name.size() - 8)) + " journal");
        else if (name.ends_with("-wal"))
            EXPECT_EQ(bytes, moved.at(name.substr(0, name.size() - 4)) + " log");
        else
            firsts += bytes == "first" ? 1 : 0;
    }
    // With two store files in the folder, exactly one may hold "first".
    EXPECT_EQ(firsts, 1);
}

// A journal or log left alone under an earlier set-aside name (its store removed by hand) still
// takes that name: the next store moved aside in the same second must not be played into it.
TEST_F(StoreFile, AJournalAloneTakesItsSetAsideName)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        SCOPED_TRACE(suffix);
        // The moves may straddle the turn of a second, and then the names do not clash and the
        // round is repeated. The fourth round is checked whatever its names, so the loop always
        // ends.
        for (int attempt = 0;; ++attempt) {
            for (const auto& entry : fs::directory_iterator(m_folder.Path))
                fs::remove(entry.path());
            WriteWholeFile(m_path, "first");
            WriteWholeFile(m_path + suffix, "first's companion");
            const std::string first = store::MoveAside(m_path, SetAsideReason::Unreadable).NewPath;
            // Only the store goes; its companion stays under the old name, which is the state to
            // be tested.
            fs::remove(first);
            WriteWholeFile(m_path, "second");
            WriteWholeFile(m_path + suffix, "second's companion");
            const std::string second = store::MoveAside(m_path, SetAsideReason::Unreadable).NewPath;

            // The two names share their stamp only when both moves fall into one second.
            if (second.starts_with(first) || attempt == 3) {
                EXPECT_EQ(second, first + "-2");
                EXPECT_EQ(ReadWholeFile(first + suffix), "first's companion");
                EXPECT_EQ(ReadWholeFile(second), "second");
                EXPECT_EQ(ReadWholeFile(second + suffix), "second's companion");
                break;
            }
        }
    }
}

TEST_F(StoreFile, AFolderThatCannotHoldTheStoreIsAnError)
{
    try {
        // The folder is never created, so the store has no place for its file and must say so,
        // naming the path.
        store::Store missing(m_folder.Folder() + "no such folder/");
        FAIL() << "opened";
    } catch (const store::StoreBusyError&) {
        FAIL() << "taken for a second Quillmark";
    } catch (const store::StoreError& error) {
        EXPECT_NE(error.Message.find("no such folder/Quillmark.db"), std::string::npos) << error.Message;
    }
}

// A child process that holds the store until it is killed.
class Holder {
public:
    // Returns once the child has either opened the store or failed to. The child sends one byte
    // through the pipe when it holds the store; if it exits instead, the pipe closes and the read
    // gives 0, which leaves Holding() false. For that the parent must close its own writing end
    // before it reads, or it would wait for ever.
    explicit Holder(const std::string& folder)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_child = ::fork();
        // The child must never leave this block: it would go on running the tests as a second
        // process. It ends through _exit, which skips destructors, so it does not clear away the
        // folder the parent is using.
        if (m_child == 0) {
            ::close(ready[0]);
            try {
                store::Store held(folder);
                if (::write(ready[1], "r", 1) != 1)
                    ::_exit(3);
                // pause returns after a handled signal, hence the loop.
                for (;;)
                    ::pause();
            } catch (...) {
                ::_exit(2);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        m_holding = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~Holder() { Kill(); }
    // Two copies would both kill and wait for the same process.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool Holding() const { return m_holding; }
    void Kill()
    {
        // Lets Kill run again from the destructor after a test has called it. It also covers a
        // failed fork, which gives -1: kill with -1 would signal every process the user may
        // signal.
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    bool m_holding = false;
};

TEST_F(StoreFile, ASecondQuillmarkIsRefusedUntilTheFirstHasEnded)
{
    Holder first(m_folder.Folder());
    // Without a child that really holds the store, the refusal below would not be tested.
    ASSERT_TRUE(first.Holding());
    try {
        store::Store second(m_folder.Folder());
        FAIL() << "a second Quillmark opened the store";
    } catch (const store::StoreBusyError& error) {
        EXPECT_NE(error.Message.find("Another Quillmark"), std::string::npos) << error.Message;
        EXPECT_NE(error.Message.find(m_path), std::string::npos) << error.Message;
    }
    // However the first ends, even killed, the store is free again.
    first.Kill();
    // SIGKILL let the child run no destructor, and Kill waited until it was gone, so the store
    // must open although nothing was tidied up.
    store::Store second(m_folder.Folder());
    EXPECT_FALSE(second.SetAside().has_value());

    // Within one process, too.
    EXPECT_THROW(store::Store third(m_folder.Folder()), store::StoreBusyError);
}

// A program the store's holder starts (the browser, say) must not keep it after the holder ends.
// Another program (a sqlite3 shell, say) holding SQLite's lock on the file is waited for two
// seconds through the program's one wait, then the store says why it cannot go on.
TEST_F(StoreFile, ALockOfAnotherProgramIsWaitedForTwoSecondsAtMost)
{
    store::Store kept(m_folder.Folder());
    store::Connection other(m_path);
    // Takes SQLite's lock at once and keeps it for the rest of the test, as nothing commits. The
    // store was opened before it, so it is the save that meets the lock.
    other.Execute("BEGIN EXCLUSIVE");
    const MovingClock clock(1'700'000'000);
    try {
        kept.Photos().Save({"1", "title", "page", "picture", 1, 1}, {});
        ADD_FAILURE() << "saved";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.Message,
                  "The store \"" + m_path +
                      "\" cannot be used. Another program has kept it locked for more than two seconds.");
    }
    // The clock started at 1'700'000'000 and stands exactly two seconds later, which is the whole
    // of the time waited.
    EXPECT_EQ(clock.Now(), 1'700'000'002);
}

TEST_F(StoreFile, AProgramStartedMeanwhileDoesNotHoldTheStore)
{
    pid_t sleeper = -1;
    {
        store::Store first(m_folder.Folder());
        // posix_spawnp wants pointers to writable characters, hence arrays instead of literals,
        // and a null pointer ends the list.
        char name[] = "sleep", seconds[] = "30";
        char* arguments[] = {name, seconds, nullptr};
        // Started while the store is open and without file actions, so the program inherits every
        // descriptor not marked to close on exec.
        ASSERT_EQ(::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, arguments, environ), 0);
    }
    // The sleeper is still running at this point, so a lock kept alive by an inherited descriptor
    // would make this open fail.
    EXPECT_NO_THROW(store::Store second(m_folder.Folder()));
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

TEST_F(StoreFile, WhatTheUserIsToldIsInItalianToo)
{
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_FOLDER, "it"), std::nullopt);
    std::vector<std::string> messages = {
        store::SetAsideMessage({SetAsideReason::Unreadable, m_path, m_path + ".unreadable-1"}),
        store::SetAsideMessage({SetAsideReason::Newer, m_path, m_path + ".newer-1"}),
    };
    try {
        store::Store missing(m_folder.Folder() + "missing/");
    } catch (const store::StoreError& error) {
        messages.push_back(error.Message);
    }
    store::Store first(m_folder.Folder());
    try {
        store::Store second(m_folder.Folder());
    } catch (const store::StoreBusyError& error) {
        messages.push_back(error.Message);
    }
    // The translation holds for the whole process, and other tests compare English messages. It is
    // unloaded before the assertions, so that a failing one cannot leave it in place.
    base::UnloadTranslation();
    // Two messages made directly, one from the missing folder and one from the second store; a
    // store that opened without an error would leave the list short.
    ASSERT_EQ(messages.size(), 4u);
    for (const std::string& message : messages)
        EXPECT_NE(message.find("archivio"), std::string::npos) << message;
}

} // namespace
