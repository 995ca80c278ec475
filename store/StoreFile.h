#pragma once
#include <memory>
#include <optional>
#include <string>

#include "store/SetAside.h"
#include "store/SqliteConnection.h"

namespace store {

// The store's file open and ready, and the file that had to make way for a new one, if any.
struct OpenedStoreFile {
    std::unique_ptr<Connection> Database;
    std::optional<SetAsideStore> SetAside;
};

// Opens the store at path, owner-only, creating it when missing. A file of an earlier layout is
// migrated to this one; a file that is damaged, not a store, or of a newer layout is moved aside
// and a new store takes its place. The caller
// holds the store's InstanceLock. Raises StoreError.
OpenedStoreFile OpenStoreFile(const std::string& path);

} // namespace store
