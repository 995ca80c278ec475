#include "store/SqliteConnection.h"

#include <sqlite3.h>

#include "base/ReplaceFile.h"
#include "base/Sleep.h"
#include "base/StopScope.h"
#include "base/Translation.h"
#include "store/StoreErrors.h"

namespace store {

namespace {

// Another connection to the file (a sqlite3 shell, say) is waited for this long, never longer,
// in short steps through the program's one wait, which a stop ends.
constexpr int BusyWaitMs = 2000;
constexpr int BusyStepMs = 100;

int WaitWhileBusy(void*, int waitsSoFar)
{
    if (waitsSoFar * BusyStepMs >= BusyWaitMs || base::CurrentStopToken().stop_requested())
        return 0;
    base::Sleep(BusyStepMs);
    return 1;
}

} // namespace

Connection::Connection(const std::string& path) : m_path(path)
{
    // Never created here: the store makes the file itself, owner-only, before it opens it. A
    // link put in its place is not followed.
    const int code = sqlite3_open_v2(path.c_str(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        const bool link = m_handle && sqlite3_extended_errcode(m_handle) == SQLITE_CANTOPEN_SYMLINK;
        const std::string message = link       ? base::SymbolicLinkRefused
                                    : m_handle ? sqlite3_errmsg(m_handle)
                                               : sqlite3_errstr(code);
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw UnusableStoreError(path, message, code);
    }
    sqlite3_busy_handler(m_handle, WaitWhileBusy, nullptr);
}

Connection::~Connection()
{
    sqlite3_close_v2(m_handle);
}

void Connection::Execute(const char* sql)
{
    const int code = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        Fail(code);
}

void Connection::Fail(int code) const
{
    if ((code & 0xff) == SQLITE_BUSY)
        throw UnusableStoreError(m_path, base::_("Another program has kept it locked for more than two seconds."),
                                 code);
    throw UnusableStoreError(m_path, sqlite3_errmsg(m_handle), code);
}

} // namespace store
