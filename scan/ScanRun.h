#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "awards/AwardMatcher.h"
#include "awards/CommentCutter.h"
#include "awards/PhotoTable.h"
#include "base/Settings.h"
#include "flickr/FlickrClient.h"
#include "groups/GroupData.h"
#include "report/PoolNotes.h"
#include "report/ReportCoverage.h"
#include "report/RunChanges.h"
#include "scan/ListingPage.h"
#include "scan/RunEnd.h"
#include "scan/RunProgress.h"
#include "scan/RunStore.h"
#include "scan/ScanView.h"
#include "scan/SignInStore.h"

namespace scan {

// What Start, Stop and Export do: the scan of an album or of one photo, and its report.
// StartScan and ExportReport run from start to end on the calling thread (the window's run
// thread), blocking steps (requests, waits) included; RequestStop and Abandon come from any
// other thread and reach a step under way through the run's stop token (base::StopScope).
class ScanRun {
public:
    // window, groups, settings, dataFolder and signIns belong to the window and outlive the run;
    // dataFolder ends with "/".
    ScanRun(ScanView& window, const groups::GroupTable& groups, const base::Settings& settings,
            const std::string& dataFolder, SignInStore& signIns);
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // The scan run. Does nothing while a report is being built.
    void StartScan();
    // Rebuilds the report from the last run's counters. Does nothing during a run, while a
    // report is being built, or when no run since the last that reached its report has
    // cleared the counters.
    void ExportReport();
    // Stops the run at once: a request under way is abandoned and its photo left out, a wait
    // ends, the listing reads no further page, and the report of the photos read says how far
    // the run got. Does nothing outside a run.
    void RequestStop();
    // The window is closing: the work under way ends at once, with no report and nothing
    // opened, and nothing starts any more.
    void Abandon();

    // The counters of the last run.
    const awards::PhotoTable& Photos() const { return m_photos; }
    int32_t PhotoTotal() const { return m_photoTotal; }
    int32_t CommentTotal() const { return m_commentTotal; }
    int32_t AwardTotal() const { return m_matcher.AwardTotal(); }
    // The last run's counts per group.
    const awards::GroupCounts& Counts() const { return m_counts; }
    // Photos of the last run whose comments could not be read.
    int32_t UnreadPhotos() const { return m_unreadPhotos; }
    // How the last Start ended.
    RunEnd LastEnd() const { return m_end; }
    // What changed since the previous run of the same album or photo, for the last run that
    // reached its report.
    const report::RunChanges& Changes() const { return m_changes; }

private:
    bool CanRun() const;
    // Opens the store for the run, telling the user what became of it; false when another
    // Quillmark holds it.
    bool OpenStore();
    // Leaves the buttons as a run leaves them; completed: the run reached its report. Export
    // goes back to its state before the run when the run did not complete.
    void EndRun(bool completed, bool exportWasEnabled);
    // The run from its client on; false when it ends before its report.
    bool Run();
    void SignIn();
    void SignInWithFrobToken();
    void SignInWithOAuthToken();
    // flickr.test.login with the OAuth token, tried again like other calls; a token the service
    // says is no good (flickr::SaysTokenIsNoGood) is forgotten and ends the run with a message
    // that says a new sign-in will be asked for. A check that keeps failing otherwise ends the
    // run with a message too, and the token is kept. Returns the service's reply.
    std::string CheckOAuthToken();
    // The signed-in account's id goes into a user id field left empty, and is kept for the run.
    void FillEmptyUserId(const std::string& signedInUserId);
    // Lists the photos of the range asked for into m_photosToScan; false when the run ends there.
    bool ListAlbum();
    bool ListingUnreadable();
    // After an album's first run, signed in: the photos outside the positions asked that changed
    // since the previous run began, into m_changedToRead; false when the run ends there.
    bool ListChangesElsewhere();
    // Reads the comments of m_changedToRead and keeps those whose awards changed for the report.
    void ReadChangesElsewhere();
    // Fits "Start from" and "Photos to check" to an album of photoCount photos and the photo
    // table, in the window too, and keeps them for the run.
    void FitRange(int32_t photoCount);
    void ResetCounters();
    // Notes what the run is about to read, for its report.
    void NoteCoverage(const std::string& photoAddress);
    void ScanPhotos();
    // The t-th photo of the range, from 1; its details move into the photo table.
    void ScanPhoto(int t, ListedPhoto& photo);
    // The photo's comments from the service, kept in the store; none when they could not be
    // read. repliedId: the photo id the reply names.
    std::optional<std::vector<store::StoredComment>> ReadComments(const ListedPhoto& photo, std::string& repliedId);
    // A single photo's owner is known only from its information, read after its comments when
    // the store did not hold it: its awards are counted again when a group leaves the owner's
    // own comments out.
    void CountAgainWithOwner(const std::string& ownerId);
    // At the end of a signed-in album run that counted its photos: the user's groups, the award
    // groups they link and those groups' pools, for the report and the view. A failure leaves the
    // report without them and the end status says so; a Stop leaves them out too.
    void ReadPools();
    // Keeps the run's counts in the store and what changed since its previous run for the report.
    void SaveRunHistory();
    // Writes and opens the report of the last run; false when the window closed before it was
    // saved. stopRequested: a Stop while its rows are made counts for the page too.
    bool ReportLastRun(const std::atomic<bool>& stopRequested);
    // "Done", or how far a stopped run got; then the photos that could not be read, if any.
    std::string EndText() const;
    // How far a run got that gave up on a busy service.
    std::string BusyText() const;
    int32_t PhotosRead() const { return m_scannedPhotos - m_unreadPhotos; }
    bool SinglePhoto() const { return m_subject.Kind == store::RunKind::Photo; }

    ScanView& m_window;
    const groups::GroupTable& m_groups;
    const base::Settings& m_settings;
    const std::string& m_dataFolder;
    SignInStore& m_signIns;

    std::unique_ptr<flickr::FlickrClient> m_flickrClient;
    std::vector<ListedPhoto> m_photosToScan;              // the range, newest first
    std::vector<ListedPhoto> m_changedToRead;             // changed outside the range, the latest change first
    std::vector<report::ChangedPhoto> m_changedElsewhere; // of those, the ones whose awards changed
    int64_t m_previousRunStart = 0;                       // of the album's previous run, seconds since 1970
    int32_t m_firstPosition = 1;                          // "Start from" as fitted: the range's first photo
    int32_t m_photosToCheck = 0;                          // "Photos to check" as fitted
    int32_t m_photoTotal = 0;
    int32_t m_commentTotal = 0;
    std::atomic<bool> m_stopRequested = false; // by the last run's Stop
    // The last run gave up on a service that kept asking for fewer calls (flickr::FlickrBusyError).
    bool m_gaveUpOnBusyService = false;
    std::string m_unreachedCause; // why the service could not be reached; empty when it could
    std::mutex m_stopLock;        // for m_stop, which a Stop reaches from another thread
    std::stop_source m_stop;      // of the run under way
    // Whose album or which photo, fixed at Start.
    store::RunSubject m_subject;
    std::string m_photoOwner;                                // the album's user, or the single photo's owner once known
    std::vector<store::StoredComment> m_singlePhotoComments; // for CountAgainWithOwner
    awards::PhotoTable m_photos;
    bool m_tableReported = false;      // m_photos holds a run that reached its report
    report::ReportCoverage m_coverage; // what m_photos covers
    awards::GroupCounts m_counts;
    awards::AwardMatcher m_matcher{m_groups, m_counts, m_photos, [this] { return m_window.IgnoresRefinements(); }};
    awards::CommentCutter m_commentCutter;
    RunStore m_store;
    report::RunChanges m_changes;    // of the last run, for its report and Export
    report::PoolReport m_poolReport; // of the last run, for its report and Export; empty when it read no pool
    bool m_poolsUnread = false;      // the last run tried to read the pools and could not
    std::string m_signedInUserId;    // of the run's sign-in; empty when it has none or it is unknown
    int64_t m_runStartedAt = 0;      // seconds since 1970

    std::atomic<bool> m_running = false;
    std::atomic<bool> m_reportBusy = false;
    std::atomic<bool> m_abandoned = false;
    int32_t m_scannedPhotos = 0;
    FetchPace m_pace; // of the photos' fetching, for the time left
    int32_t m_unreadPhotos = 0;
    RunEnd m_end = RunEnd::NotRun;
};

} // namespace scan
