#pragma once
#include "store/SqliteConnection.h"

namespace store {

// The layout this program reads and writes, kept as the file's PRAGMA user_version; a new,
// empty file has 0. A change of the layout raises it and adds its step to Migration.cpp.
constexpr int SchemaVersion = 2;

// Creates the tables in an empty store and sets its version, in one transaction.
void CreateSchema(Connection& connection);

// The file's user_version.
int StoredSchemaVersion(Connection& connection);

// True when every table of SchemaVersion is there.
bool HoldsSchema(Connection& connection);

// The tables of the award groups' links to the service's groups, the photos in their pools and
// the adds to them: version 2's, made by CreateSchema and by the step from version 1.
void CreatePoolTables(Connection& connection);

// True when the file holds no table at all.
bool HoldsNoTable(Connection& connection);

} // namespace store
