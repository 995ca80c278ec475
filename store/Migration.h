#pragma once
#include <span>

#include "store/SqliteConnection.h"

namespace store {

// One change of the store's layout: brings a store of version From to From + 1. It runs inside
// Migrate's transaction, with foreign keys not enforced, so it may rebuild a table.
struct MigrationStep {
    int From;
    void (*Apply)(Connection& connection);
};

// Brings a store of fromVersion (1 to SchemaVersion) to SchemaVersion, step by step in one
// transaction. False when the file turned out not to be laid out as its version says (a step
// failed on it, or left a table missing or a reference dangling); the file is then left as it
// was, as it is when this raises StoreError.
bool Migrate(Connection& connection, int fromVersion);

// Migrate's work through the steps given, oldest first, one for each version from the first
// step's: the store ends at the version after the last step's, and must then hold every table
// HoldsSchema asks for.
bool Migrate(Connection& connection, int fromVersion, std::span<const MigrationStep> steps);

} // namespace store
