#pragma once
#include "store/SqliteConnection.h"

namespace store {

// A write transaction: begun with the object, rolled back with it unless committed, so an
// error or a kill part-way leaves the store as it was.
class Transaction {
public:
    // Takes the write lock at once, so a write cannot fail half-way for want of it.
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Connection& m_connection;
    bool m_open = true;
};

} // namespace store
