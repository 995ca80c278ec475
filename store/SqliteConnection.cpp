#include "store/SqliteConnection.h"

#include <sqlite3.h>

#include "store/StoreErrors.h"

namespace store {

namespace {

// Another connection to the file (a sqlite3 shell, say) is waited for this long, never longer.
constexpr int BusyTimeoutMs = 2000;

} // namespace

Connection::Connection(const std::string& path) : m_path(path)
{
    // Never created here: the store makes the file itself, owner-only, before it opens it.
    const int code = sqlite3_open_v2(path.c_str(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(code);
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw UnusableStoreError(path, message, code);
    }
    sqlite3_busy_timeout(m_handle, BusyTimeoutMs);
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
    throw UnusableStoreError(m_path, sqlite3_errmsg(m_handle), code);
}

} // namespace store
