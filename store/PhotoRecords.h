#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/SqliteConnection.h"
#include "store/StoredPhoto.h"

namespace store {

// The photos the store keeps and their comments. Every method raises StoreError.
class PhotoRecords {
public:
    explicit PhotoRecords(Connection& connection) : m_connection(connection) {}

    std::optional<StoredPhoto> Photo(const std::string& photoId);

    // MustRead for the photo as kept.
    bool MustRead(const std::string& photoId, int64_t listedLastUpdate, int64_t now, int rereadDays);

    // Keeps a photo just read with all its comments in place of what was kept of it, in one
    // transaction: a kill part-way leaves the earlier record whole.
    void Save(const StoredPhoto& photo, const std::vector<StoredComment>& comments);

    // Its comments in the order they were saved; none for a photo not kept.
    std::vector<StoredComment> Comments(const std::string& photoId);

    // Every kept photo is read again at its next run; until then its record stays, so a run
    // that cannot reach the service loses nothing.
    void ForgetReads();

private:
    Connection& m_connection;
};

} // namespace store
