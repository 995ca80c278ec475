#pragma once
#include <optional>
#include <string>

#include "store/InstanceLock.h"
#include "store/PhotoRecords.h"
#include "store/PoolRecords.h"
#include "store/RunHistory.h"
#include "store/SetAside.h"
#include "store/StoreFile.h"

namespace store {

// The local store of what the service already said: the photos read, their comments and the
// past runs, in one SQLite file of the data folder that only its owner may read. Nothing else
// reads it and nothing of it is sent anywhere. One Quillmark at a time uses it, and within it one
// thread at a time.
class Store {
public:
    static constexpr const char* FileName = "Quillmark.db";

    // Opens the store of dataFolder (which ends with "/"), or makes a new one. Raises
    // StoreBusyError while another Quillmark uses it, StoreError when it cannot be used.
    explicit Store(const std::string& dataFolder);

    // The earlier file that could not be used and was moved aside for a new store, if any:
    // the user is to be told (SetAsideMessage).
    const std::optional<SetAsideStore>& SetAside() const { return m_file.SetAside; }

    PhotoRecords& Photos() { return m_photos; }
    RunHistory& Runs() { return m_runs; }
    PoolRecords& Pools() { return m_pools; }

private:
    InstanceLock m_lock; // first in, last out: held while the file is open
    OpenedStoreFile m_file;
    PhotoRecords m_photos;
    RunHistory m_runs;
    PoolRecords m_pools;
};

} // namespace store
