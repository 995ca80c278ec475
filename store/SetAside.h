#pragma once
#include <string>

namespace store {

enum class SetAsideReason {
    Unreadable, // not an SQLite file, damaged, or not laid out as a store
    Newer,      // written by a newer Quillmark, whose layout this one does not know
};

// A store file that was renamed so that a new one could take its place.
struct SetAsideStore {
    SetAsideReason Reason;
    std::string StorePath;
    std::string NewPath;
};

// Renames the store file, and any journal SQLite keeps beside it, to a name no file has yet:
// the path, the reason and the local time. Nothing is deleted. Raises StoreError.
SetAsideStore MoveAside(const std::string& storePath, SetAsideReason reason);

// What the user is told about it.
std::string SetAsideMessage(const SetAsideStore& setAside);

} // namespace store
