#include "store/Migration.h"

#include <array>
#include <cstddef>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

#include "store/Schema.h"
#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"
#include "store/StoreErrors.h"

namespace store {

namespace {

// A change of the layout edits CreateSchema's tables for new stores, raises SchemaVersion and
// adds here the step that brings a store of the version before to it.
constexpr std::array<MigrationStep, SchemaVersion - 1> Steps = {
    MigrationStep{1, CreatePoolTables}, // links to the service's groups, pools and adds
};

// A step left out is MigrationStep{}, from version 0. (Whether a function's address is
// null is no constant under the sanitizers.)
constexpr bool OneStepPerVersion()
{
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        if (Steps[i].From != static_cast<int>(i) + 1)
            return false;
    }
    return true;
}
static_assert(OneStepPerVersion(), "every version before SchemaVersion needs its step, in order");

bool NoReferenceDangles(Connection& connection)
{
    Statement check(connection, "PRAGMA foreign_key_check");
    return !check.Step();
}

// The failures that come from what the file holds rather than from the disk or a lock.
bool IsLayoutFault(int code)
{
    return code == SQLITE_ERROR || code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

} // namespace

bool Migrate(Connection& connection, int fromVersion)
{
    return Migrate(connection, fromVersion, Steps);
}

bool Migrate(Connection& connection, int fromVersion, std::span<const MigrationStep> steps)
{
    if (steps.empty() || fromVersion == steps.back().From + 1)
        return true;
    if (fromVersion < steps.front().From || fromVersion > steps.back().From)
        throw std::logic_error("no migration from store version " + std::to_string(fromVersion));
    try {
        Transaction transaction(connection);
        for (const MigrationStep& step : steps.subspan(static_cast<std::size_t>(fromVersion - steps.front().From)))
            step.Apply(connection);
        connection.Execute(("PRAGMA user_version = " + std::to_string(steps.back().From + 1)).c_str());
        if (!HoldsSchema(connection) || !NoReferenceDangles(connection))
            return false;
        transaction.Commit();
        return true;
    } catch (const StoreError& error) {
        if (IsLayoutFault(error.Code))
            return false;
        throw;
    }
}

} // namespace store
