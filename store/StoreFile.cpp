#include "store/StoreFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ReplaceFile.h"
#include "store/Schema.h"
#include "store/SqliteStatement.h"
#include "store/StoreErrors.h"

namespace store {

namespace {

// What an existing file is to this program.
enum class FileState { Store, Empty, Unreadable, Newer };

// SQLite makes its journal with the mode of the database file, so both stay owner-only.
void MakeOwnerOnlyFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        throw UnusableStoreError(path, errno == ELOOP ? base::SymbolicLinkRefused : std::strerror(errno), 0);
    const int result = ::fchmod(descriptor, 0600);
    const int error = errno;
    ::close(descriptor);
    if (result != 0)
        throw UnusableStoreError(path, std::strerror(error), 0);
}

bool QuickCheckPasses(Connection& connection)
{
    Statement check(connection, "PRAGMA quick_check");
    return check.Step() && check.Text(0) == "ok";
}

FileState Examine(Connection& connection)
{
    try {
        // Read first and changed in nothing, so a newer program's file is set aside as it was.
        const int version = StoredSchemaVersion(connection);
        if (version > SchemaVersion)
            return FileState::Newer;
        if (version < 0 || !QuickCheckPasses(connection))
            return FileState::Unreadable;
        if (version == 0)
            return HoldsNoTable(connection) ? FileState::Empty : FileState::Unreadable;
        return HoldsSchema(connection) ? FileState::Store : FileState::Unreadable;
    } catch (const StoreError& error) {
        if (error.Code == SQLITE_CORRUPT || error.Code == SQLITE_NOTADB)
            return FileState::Unreadable;
        throw;
    }
}

} // namespace

OpenedStoreFile OpenStoreFile(const std::string& path)
{
    OpenedStoreFile opened;
    MakeOwnerOnlyFile(path);
    opened.Database = std::make_unique<Connection>(path);
    FileState state = Examine(*opened.Database);
    if (state == FileState::Unreadable || state == FileState::Newer) {
        opened.Database.reset();
        opened.SetAside =
            MoveAside(path, state == FileState::Newer ? SetAsideReason::Newer : SetAsideReason::Unreadable);
        MakeOwnerOnlyFile(path);
        opened.Database = std::make_unique<Connection>(path);
        state = FileState::Empty;
    }
    // A rollback journal rather than a write-ahead log: only one Quillmark uses the store at a
    // time (InstanceLock), so a log's readers beside the writer would buy nothing, and the store
    // stays one file between runs, easy to move aside or back up. synchronous=FULL makes each
    // commit durable before it returns: a kill or a power cut leaves a transaction whole or undone.
    // A run reads each photo's rows once, so a page cache of 1 MiB (half SQLite's default) costs
    // it no speed and keeps the run's peak memory down.
    opened.Database->Execute(
        "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -1024");
    if (state == FileState::Empty)
        CreateSchema(*opened.Database);
    return opened;
}

} // namespace store
