#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "awards/PhotoTable.h"
#include "groups/GroupData.h"
#include "report/RunChanges.h"
#include "store/RunHistory.h"
#include "store/StoredPhoto.h"

namespace store {
class PoolRecords;
class Store;
} // namespace store

namespace scan {

// A run's use of the local store in the data folder: the photos that need no call, what was
// read, and the run's history with what changed since the previous run. The store is held for
// one run at a time. A store that cannot be had, or fails during the run, leaves the run
// reading every photo and keeping nothing, as without one; nothing is lost.
class RunStore {
public:
    enum class Opening {
        Opened,   // Message is empty, or says that a damaged or newer store was moved aside
        Busy,     // another Quillmark holds it; the run must not go on
        Unusable, // the run goes on without it; Message says why
    };

    struct OpenResult {
        Opening State = Opening::Opened;
        std::string Message; // for the user; empty: nothing to tell
    };

    RunStore();
    ~RunStore();
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    // Opens the store of dataFolder (ending with "/") for a run; with forgetReads every photo it
    // holds is read again, at this run or, when it stops early, at the next.
    OpenResult Open(const std::string& dataFolder, bool forgetReads);
    // Lets the store go for another Quillmark.
    void Close();

    // The photo as kept; none when it is not, or without a store.
    std::optional<store::StoredPhoto> KeptPhoto(const std::string& photoId);
    // Whether a listed photo's comments must be fetched (store::MustRead); always without a store.
    bool MustRead(const std::string& photoId, int64_t lastUpdate, int64_t now, int rereadDays);
    // The kept comments of a listed photo when it need not be read again (store::MustRead);
    // none when it must be read.
    std::optional<std::vector<store::StoredComment>> UnchangedComments(const std::string& photoId, int64_t lastUpdate,
                                                                       int64_t now, int rereadDays);
    // The comments kept of a photo, changed since or not; none when it is not kept.
    std::vector<store::StoredComment> KeptComments(const std::string& photoId);
    // Keeps a photo whose comments were just read whole.
    void Keep(const store::StoredPhoto& photo, const std::vector<store::StoredComment>& comments);

    // When the subject's latest run began; none before its first run, or without a store.
    std::optional<int64_t> LastRunStart(const store::RunSubject& subject);
    // Keeps the run's counts and reads what changed since the previous run of its subject;
    // empty changes without a store.
    report::RunChanges SaveRun(const store::RunRecord& run);

    // Whether the run holds a store: none when it could not be had or failed.
    bool IsOpen() const { return m_store != nullptr; }
    // Hands the pools' records to use; false, having done nothing, without a store, and false
    // when the store fails meanwhile (as any failure, it is closed then). What else use raises
    // passes on.
    bool UsePools(const std::function<void(store::PoolRecords&)>& use);

    // What went wrong with the store during the run, once; empty when nothing did. The store is
    // closed from that moment on.
    std::string TakeFailure();

private:
    template <typename Result, typename Use>
    Result Asked(Result fallback, Use&& use);
    // Closes the store after a failure and keeps its message for TakeFailure.
    void Fail(const std::string& message);

    std::unique_ptr<store::Store> m_store;
    std::string m_failure;
};

// The run's record for the history: the photos of the table that were counted, and per photo
// and group with awards its line (the group's name, the star, the awards' dates), made one at a
// time as the store keeps them (RunRecord::EachLine): groups and photos must outlive the record.
store::RunRecord RecordOfRun(const store::RunSubject& subject, int64_t startedAt, int64_t endedAt, int firstPosition,
                             int positionCount, const groups::GroupTable& groups, const awards::PhotoTable& photos);

} // namespace scan
