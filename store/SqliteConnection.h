#pragma once
#include <string>

struct sqlite3;

namespace store {

// One open SQLite database, closed with the object.
class Connection {
public:
    // Opens an existing file for reading and writing; raises StoreError.
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL that returns no rows (one or more statements); raises StoreError.
    void Execute(const char* sql);

    // Raises StoreError for SQLite's result code with SQLite's own message of the failure.
    [[noreturn]] void Fail(int code) const;

    sqlite3* Handle() const { return m_handle; }

private:
    std::string m_path;
    sqlite3* m_handle = nullptr;
};

} // namespace store
