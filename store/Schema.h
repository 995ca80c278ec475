#pragma once
#include "store/SqliteConnection.h"

namespace store {

// The layout this program reads and writes, kept as the file's PRAGMA user_version; a new,
// empty file has 0. A change of the layout raises it and adds its step to Migration.cpp.
constexpr int SchemaVersion = 1;

// Creates the tables in an empty store and sets its version, in one transaction.
void CreateSchema(Connection& connection);

// The file's user_version.
int StoredSchemaVersion(Connection& connection);

// True when every table of SchemaVersion is there.
bool HoldsSchema(Connection& connection);

// True when the file holds no table at all.
bool HoldsNoTable(Connection& connection);

} // namespace store
