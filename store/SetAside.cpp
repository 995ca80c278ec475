/*
 * Moves a store that cannot be used out of the way under a dated name, so that its path is free
 * for a new one. MoveAside picks one unused name for the database and its companion files, renames
 * them all to it, and returns what SetAsideMessage needs to tell the user.
 */
#include "store/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "base/Format.h"
#include "base/Translation.h"
#include "store/StoreErrors.h"

namespace store {

namespace {

// SQLite's files beside a database: the rollback journal, and a write-ahead log with its index
// should a newer program have switched to one.
constexpr const char* CompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool Exists(const std::string& path)
{
    // symlink_status looks at the link itself, so a dangling link still counts as a name in use.
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// The companions' names must be free too, since rename on POSIX silently replaces an existing
// file.
bool NameTaken(const std::string& path)
{
    if (Exists(path))
        return true;
    for (const char* suffix : CompanionSuffixes) {
        if (Exists(path + suffix))
            return true;
    }
    return false;
}

std::string FreeName(const std::string& storePath, SetAsideReason reason)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        storePath + (reason == SetAsideReason::Newer ? ".newer-" : ".unreadable-") + std::string(stamp);
    // Two moves within one second get different names: the first ends in a stamp such as
    // 20300105-093000, the next in the same stamp and "-2".
    std::string name = base;
    for (int n = 2; NameTaken(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// storePath serves only the message, which names the store even when a companion file failed to
// move.
void Rename(const std::string& from, const std::string& to, const std::string& storePath)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw StoreError(
            base::FillIn(base::_("The store \"%s\" could not be moved aside. %s"), {storePath, std::strerror(errno)}));
}

} // namespace

SetAsideStore MoveAside(const std::string& storePath, SetAsideReason reason)
{
    const std::string newPath = FreeName(storePath, reason);
    // The journal goes first: left behind on its own, it would be played into the new store.
    for (const char* suffix : CompanionSuffixes) {
        // Each companion keeps its suffix after the new name, because SQLite finds a database's
        // journal by that name.
        if (Exists(storePath + suffix))
            Rename(storePath + suffix, newPath + suffix, storePath);
    }
    Rename(storePath, newPath, storePath);
    return {reason, storePath, newPath};
}

std::string SetAsideMessage(const SetAsideStore& setAside)
{
    // Both texts take the old path first and the new path second, which the single FillIn call
    // relies on.
    const char* text =
        setAside.Reason == SetAsideReason::Newer
            ? "The store \"%s\" was written by a newer Quillmark. It was moved to \"%s\", and Quillmark reads every photo again."
            : "The store \"%s\" could not be read. It was moved to \"%s\", and Quillmark reads every photo again.";
    return base::FillIn(base::_(text), {setAside.StorePath, setAside.NewPath});
}

} // namespace store
