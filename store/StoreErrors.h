#pragma once
#include <string>

#include "base/Errors.h"

namespace store {

// A store that cannot be opened, read or written. Code is SQLite's primary result code, 0 when
// the failure did not come from SQLite.
class StoreError : public base::Error {
public:
    explicit StoreError(std::string message, int code = 0) : base::Error(std::move(message)), Code(code) {}

    int Code;
};

// Another Quillmark holds the store of the same data folder.
class StoreBusyError : public StoreError {
public:
    using StoreError::StoreError;
};

// The error of a store file SQLite could not use, with SQLite's own description of the failure.
StoreError UnusableStoreError(const std::string& path, const std::string& detail, int code);

} // namespace store
