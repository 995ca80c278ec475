/*
 * Compiles one SQL statement, fills its parameters through Bind and walks its rows with Step; the
 * column readers look at the row Step last reached. Bind needs a statement not yet stepped, or
 * readied again by Reset or Run. A failed prepare, bind or step throws through Connection::Fail.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

namespace store {

Statement::Statement(Connection& connection, std::string_view sql) : m_connection(connection)
{
    // A failed prepare leaves m_handle null, so nothing leaks though the destructor never runs.
    const int code =
        sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &m_handle, nullptr);
    if (code != SQLITE_OK)
        connection.Fail(code);
}

Statement::~Statement()
{
    sqlite3_finalize(m_handle);
}

Statement& Statement::Bind(int parameter, int64_t value)
{
    const int code = sqlite3_bind_int64(m_handle, parameter, value);
    if (code != SQLITE_OK)
        m_connection.Fail(code);
    return *this;
}

Statement& Statement::Bind(int parameter, std::string_view value)
{
    // A view of nothing is no null pointer to SQLite: empty text stays text, never NULL.
    const int code = sqlite3_bind_text64(m_handle, parameter, value.empty() ? "" : value.data(), value.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        m_connection.Fail(code);
    return *this;
}

bool Statement::Step()
{
    const int code = sqlite3_step(m_handle);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The reset ends the failed execution and reports the same error, so Fail still finds its
    // message.
    sqlite3_reset(m_handle);
    m_connection.Fail(code);
}

void Statement::Run()
{
    while (Step()) {
    }
    Reset();
}

void Statement::Reset()
{
    sqlite3_reset(m_handle);
}

int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(m_handle, column);
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    // The length is asked after the text, whose fetch may convert the value; NULL gives an empty
    // string.
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(m_handle, column))) : std::string();
}

} // namespace store
