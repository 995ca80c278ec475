#include "store/SqliteTransaction.h"

#include <sqlite3.h>

namespace store {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    connection.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // SQLite may have rolled back by itself after an error; then there is nothing left to end.
    if (m_open && !sqlite3_get_autocommit(m_connection.Handle()))
        sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    m_connection.Execute("COMMIT");
    m_open = false;
}

} // namespace store
