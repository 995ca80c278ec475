#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "store/SqliteConnection.h"

struct sqlite3_stmt;

namespace store {

// One prepared SQL statement of a connection, finalized with the object. Parameters are
// numbered from 1 as in the SQL (?1, ?2...), columns from 0. Every failure raises StoreError.
class Statement {
public:
    Statement(Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int parameter, int64_t value);
    // The text is copied, so it need not outlive the call.
    Statement& Bind(int parameter, std::string_view value);

    // Moves to the next row: true while there is one.
    bool Step();
    // Steps through a statement that returns no rows, then readies it for new parameters.
    void Run();
    // Readies the statement to run again; the parameters stay bound.
    void Reset();

    int64_t Int(int column) const;
    bool IsNull(int column) const;
    // The column's bytes as stored, NUL bytes included.
    std::string Text(int column) const;

private:
    Connection& m_connection;
    sqlite3_stmt* m_handle = nullptr;
};

} // namespace store
