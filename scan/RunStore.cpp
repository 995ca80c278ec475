/*
 * Stands between a run and its store, so that a failing store costs the run what it would have
 * kept but does not end it. Open makes the store; the later reads and writes go through Asked,
 * which gives a fallback when there is no store and drops the store at the first StoreError. The
 * message then waits in m_failure until TakeFailure fetches it. RecordOfRun, outside the class,
 * prepares the record that SaveRun writes.
 */
#include "scan/RunStore.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/Translation.h"
#include "report/ReportLines.h"
#include "store/Store.h"
#include "store/StoreErrors.h"

namespace scan {

// Defaulted here, where store::Store is a complete type, as deleting it through m_store needs.
RunStore::RunStore() = default;
RunStore::~RunStore() = default;

RunStore::OpenResult RunStore::Open(const std::string& dataFolder, bool forgetReads)
{
    // The old store must go first: make_unique builds the new one before the assignment would drop
    // the old, so two would be open at once.
    Close();
    m_failure.clear();
    try {
        m_store = std::make_unique<store::Store>(dataFolder);
        if (forgetReads)
            m_store->Photos().ForgetReads();
    } catch (const store::StoreBusyError& error) {
        // When ForgetReads raises, m_store is already set; the reset makes later calls take their
        // fallbacks. The busy handler stands above the general one so that it gets its own result.
        m_store.reset();
        return {Opening::Busy, error.Message};
    } catch (const store::StoreError& error) {
        m_store.reset();
        return {Opening::Unusable,
                error.Message + "\r\n" + base::_("This run reads every photo and keeps nothing of what it reads.")};
    }
    // A store set aside still counts as Opened; the message only tells the user of it.
    const auto& setAside = m_store->SetAside();
    return {Opening::Opened, setAside ? store::SetAsideMessage(*setAside) : std::string()};
}

void RunStore::Close()
{
    m_store.reset();
}

// What use makes of the store, while the run has one; a failure of the store ends its use for the
// run (Fail), and a run without one, or whose store just failed, gets fallback.
template <typename Result, typename Use>
Result RunStore::Asked(Result fallback, Use&& use)
{
    if (!m_store)
        return fallback;
    try {
        // The result is returned by value, since Fail destroys the store that a reference could
        // point into. Exceptions other than StoreError pass through to the caller.
        return std::forward<Use>(use)(*m_store);
    } catch (const store::StoreError& error) {
        Fail(error.Message);
        return fallback;
    }
}

std::optional<store::StoredPhoto> RunStore::KeptPhoto(const std::string& photoId)
{
    return Asked(std::optional<store::StoredPhoto>(),
                 [&](store::Store& store) { return store.Photos().Photo(photoId); });
}

bool RunStore::MustRead(const std::string& photoId, int64_t lastUpdate, int64_t now, int rereadDays)
{
    // The fallback is true: with no store to vouch for a photo, it has to be read.
    return Asked(true,
                 [&](store::Store& store) { return store.Photos().MustRead(photoId, lastUpdate, now, rereadDays); });
}

std::optional<std::vector<store::StoredComment>>
RunStore::UnchangedComments(const std::string& photoId, int64_t lastUpdate, int64_t now, int rereadDays)
{
    using Comments = std::optional<std::vector<store::StoredComment>>;
    // No value means the photo must be read; an empty list means it is unchanged and has no
    // comments. The two returns differ in type, so the lambda names its own.
    return Asked(Comments(), [&](store::Store& store) -> Comments {
        if (store.Photos().MustRead(photoId, lastUpdate, now, rereadDays))
            return std::nullopt;
        return store.Photos().Comments(photoId);
    });
}

std::vector<store::StoredComment> RunStore::KeptComments(const std::string& photoId)
{
    // An empty list can mean no comments or no store; the caller cannot tell which from the
    // result.
    return Asked(std::vector<store::StoredComment>(),
                 [&](store::Store& store) { return store.Photos().Comments(photoId); });
}

void RunStore::Keep(const store::StoredPhoto& photo, const std::vector<store::StoredComment>& comments)
{
    // The bool only gives Asked a result type and is dropped. A failed save shows in TakeFailure,
    // and later calls find no store.
    Asked(false, [&](store::Store& store) {
        store.Photos().Save(photo, comments);
        return true;
    });
}

std::optional<int64_t> RunStore::LastRunStart(const store::RunSubject& subject)
{
    return Asked(std::optional<int64_t>(), [&](store::Store& store) { return store.Runs().LastStart(subject); });
}

report::RunChanges RunStore::SaveRun(const store::RunRecord& run)
{
    report::RunChanges unsaved;
    unsaved.RunStart = run.StartedAt;
    // The lambda fills its own copy, so a failure between the save and the last query returns
    // unsaved, with RunStart alone, and not half the changes.
    report::RunChanges changes = Asked(unsaved, [&](store::Store& store) {
        report::RunChanges saved = unsaved;
        const int64_t runId = store.Runs().Save(run);
        saved.StarChanges = store.Runs().StarChanges(runId);
        saved.AwardsPerWeek = store.Runs().AwardsPerWeek(runId);
        return saved;
    });
    // Looked up by photo and group, in std::string's order.
    std::sort(changes.StarChanges.begin(), changes.StarChanges.end(),
              [](const auto& a, const auto& b) { return std::tie(a.PhotoId, a.Group) < std::tie(b.PhotoId, b.Group); });
    return changes;
}

bool RunStore::UsePools(const std::function<void(store::PoolRecords&)>& use)
{
    // False means there was no store or it failed on the way; what use did before the failure is
    // not undone here.
    return Asked(false, [&](store::Store& store) {
        use(store.Pools());
        return true;
    });
}

std::string RunStore::TakeFailure()
{
    // Empties m_failure as it reads it, so a failure is reported once. Close leaves the text
    // alone, so it can still be taken afterwards.
    return std::exchange(m_failure, {});
}

void RunStore::Fail(const std::string& message)
{
    m_store.reset();
    if (m_failure.empty())
        m_failure = message + "\r\n" +
                    base::_("The rest of this run went on without the store: what it read after that is not kept.");
}

// The record's EachLine refers to groups and photos without copying them, so both must outlive its
// last use, and the lines show them as they are when it runs.
store::RunRecord RecordOfRun(const store::RunSubject& subject, int64_t startedAt, int64_t endedAt, int firstPosition,
                             int positionCount, const groups::GroupTable& groups, const awards::PhotoTable& photos)
{
    store::RunRecord run{subject, startedAt, firstPosition, positionCount, {}, {}, endedAt, {}};
    // Lists every photo with an id, even one with no awards, for which EachLine gives no line.
    for (int i = 1; i <= photos.Size(); ++i) {
        if (!photos[i].PhotoId.empty())
            run.PhotoIds.push_back(photos[i].PhotoId);
    }
    // One line at a time: an album's lines held at once would take more memory than its photos.
    run.EachLine = [&groups, &photos](const std::function<void(const store::RunLine&)>& keep) {
        // One line object serves the whole walk and is overwritten after each call, so keep must
        // copy what it wants to hold.
        store::RunLine line;
        for (int i = 1; i <= photos.Size(); ++i) {
            const awards::PhotoEntry& photo = photos[i];
            if (photo.PhotoId.empty())
                continue;
            for (int j = 1; j <= groups.GroupCount(); ++j) {
                const int32_t count = awards::CountOf(photo, j);
                if (count == 0)
                    continue;
                line.PhotoId = photo.PhotoId;
                line.Group = groups[j].Name;
                // Stored as the star's number, so renumbering the stars would change what saved
                // runs mean.
                line.Star = static_cast<int>(report::StatusIconFor(groups[j], count).Status);
                line.AwardDates.clear();
                // Picks this group's dates out of the photo's mixed list: awards for groups 3, 1
                // and 3 give group 3 the first and third dates.
                for (const awards::CountedAward& award : photo.Awards) {
                    if (award.Group == j)
                        line.AwardDates.push_back(award.Date);
                }
                keep(line);
            }
        }
    };
    return run;
}

} // namespace scan
