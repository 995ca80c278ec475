#include "scan/ScanRun.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/Clock.h"
#include "base/StopScope.h"
#include "base/Translation.h"
#include "flickr/AuthApi.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"
#include "flickr/GroupsApi.h"
#include "flickr/OAuthEndpoints.h"
#include "flickr/OAuthProblem.h"
#include "flickr/PhotosApi.h"
#include "flickr/ReplyStatus.h"
#include "flickr/TestApi.h"
#include "net/Http.h"
#include "report/ProgressWords.h"
#include "report/ResultsReport.h"
#include "scan/AlbumListing.h"
#include "scan/ChangedElsewhere.h"
#include "scan/CommentFields.h"
#include "scan/PhotoAddress.h"
#include "scan/PhotoInformation.h"
#include "scan/PoolReading.h"
#include "scan/PoolStanding.h"
#include "scan/RecentlyUpdated.h"
#include "scan/ServiceClient.h"
#include "scan/RetriedCall.h"
#include "scan/RunProgress.h"
#include "scan/SignIn.h"

namespace scan {

namespace {

// An id field left empty or showing its placeholder holds no user id.
bool HasUserId(const std::string& userId)
{
    return !userId.empty() && userId != PlaceholderUserId;
}

constexpr const char* MissingKeyMessage =
    "Quillmark needs the application key and shared secret it was given by Flickr.\r\n"
    "Set the environment variables QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET, then start Quillmark again.";

constexpr const char* UnrecognisedSignInMessage = "QUILLMARK_AUTH must be \"oauth\" or \"frob\", or not set.\r\n"
                                                  "Set it to one of them, or remove it, then start Quillmark again.";

constexpr const char* NoGroupsMessage = "No group is in use, so a run would count no award.\r\n"
                                        "Describe your groups in GroupInfo.txt first.";

constexpr const char* UnrecognisedRereadDaysMessage =
    "QUILLMARK_REREAD_DAYS must be a whole number of days from 0 to 3650, or not set.\r\n"
    "Set it to one, or remove it, then start Quillmark again.";

constexpr const char* RejectedOAuthTokenMessage =
    "Flickr no longer accepts the saved sign-in.\r\n"
    "Quillmark will ask you to sign in with Flickr again when you next press Start.";

constexpr const char* UnconfirmedOAuthTokenMessage = "Flickr could not confirm the saved sign-in:\r\n"
                                                     "%s\r\n"
                                                     "The sign-in is kept: press Start to try again.";

// The cause follows, such as "connection refused".
constexpr const char* UnreachedMessage = "Flickr could not be reached: %s";

constexpr const char* PlainHttpFlickrMessage =
    "%s names a flickr.com address with http://, which Flickr does not answer.\r\n"
    "Change it to https://, then start Quillmark again.";

// The changes asked for begin this long before the previous run did: the service's clock and
// ours may differ, and a change made while that run listed the album may have missed it.
constexpr int64_t ChangeMargin = 60 * 60;

// Sets flag for the lifetime of the guard, so a Stop or a second Start can tell that the work is
// under way.
class FlagGuard {
public:
    explicit FlagGuard(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    std::atomic<bool>& m_flag;
};

// The store is held for the run only, so another Quillmark may use it between runs.
class StoreHeld {
public:
    explicit StoreHeld(RunStore& store) : m_store(store) {}
    ~StoreHeld() { m_store.Close(); }
    StoreHeld(const StoreHeld&) = delete;
    StoreHeld& operator=(const StoreHeld&) = delete;

private:
    RunStore& m_store;
};

// The progress bar is shown for the lifetime of the guard, however the work ends.
class ProgressShown {
public:
    explicit ProgressShown(ScanView& window) : m_window(window) { m_window.ShowProgress(0, 0, ""); }
    ~ProgressShown() { m_window.HideProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    ScanView& m_window;
};

} // namespace

ScanRun::ScanRun(ScanView& window, const groups::GroupTable& groups, const base::Settings& settings,
                 const std::string& dataFolder, SignInStore& signIns)
    : m_window(window), m_groups(groups), m_settings(settings), m_dataFolder(dataFolder), m_signIns(signIns)
{
}

ScanRun::~ScanRun() = default;

void ScanRun::RequestStop()
{
    if (!m_running)
        return;
    m_stopRequested = true;
    const std::lock_guard lock(m_stopLock);
    m_stop.request_stop();
}

void ScanRun::Abandon()
{
    const std::lock_guard lock(m_stopLock);
    m_abandoned = true;
    m_stopRequested = true;
    m_stop.request_stop();
}

bool ScanRun::CanRun() const
{
    if (!m_window.PhotoAddress().empty())
        return true;
    // An album run without a user id takes the signed-in account's.
    const std::string userId = m_window.UserId();
    return !HasUserId(userId) || userId.find("@N") != std::string::npos;
}

void ScanRun::StartScan()
{
    if (m_running || m_reportBusy || m_abandoned)
        return;
    m_end = RunEnd::NotRun;
    if (!CanRun()) {
        m_end = RunEnd::NoSubject;
        m_window.ShowMessage(base::_(UserIdPrompt));
        return;
    }
    // A run without groups would write an empty report over the last good one.
    if (m_groups.GroupCount() == 0) {
        m_end = RunEnd::NoGroups;
        m_window.ShowMessage(base::_(NoGroupsMessage));
        return;
    }
    m_end = RunEnd::BadSetting;
    if (m_settings.ApiKey.empty() || m_settings.SharedSecret.empty()) {
        m_window.ShowMessage(base::_(MissingKeyMessage));
        return;
    }
    if (m_settings.SignIn == base::SignInMethod::Unrecognised) {
        m_window.ShowMessage(base::_(UnrecognisedSignInMessage));
        return;
    }
    if (const std::string variable = base::PlainHttpFlickrSetting(m_settings); !variable.empty()) {
        m_window.ShowMessage(base::FillIn(base::_(PlainHttpFlickrMessage), {variable}));
        return;
    }
    if (m_settings.RereadDays == base::UnrecognisedRereadDays) {
        m_window.ShowMessage(base::_(UnrecognisedRereadDaysMessage));
        return;
    }

    m_end = RunEnd::NothingListed;
    FlagGuard running(m_running);
    m_runStartedAt = base::UnixSeconds();
    std::stop_token stopToken;
    {
        const std::lock_guard lock(m_stopLock);
        m_stop = std::stop_source();
        // The window closed as the run began.
        if (m_abandoned)
            m_stop.request_stop();
        stopToken = m_stop.get_token();
    }
    const base::StopScope stopScope(stopToken);
    if (!OpenStore())
        return;
    const StoreHeld storeHeld(m_store);
    m_stopRequested = m_abandoned.load();
    m_window.SetStartEnabled(false);
    m_window.SetStopEnabled(true);
    m_gaveUpOnBusyService = false;
    m_unreachedCause.clear();
    // The counters of the last run are not this run's.
    m_window.ShowPhotoTotal(0);
    m_window.ShowCommentTotal(0);
    m_window.ShowAwardTotal(0);
    m_window.ShowStatus(base::_("Contacting the server..."));
    // An export would rebuild the report from counters the run is replacing.
    const bool exportWasEnabled = m_window.IsExportEnabled();
    m_window.SetExportEnabled(false);
    const ProgressShown progress(m_window);

    bool completed = false;
    try {
        completed = Run();
    } catch (const base::StepCancelled&) {
        // Stopped before the photos: as in the listing, the run ends without a report.
        m_end = RunEnd::Stopped;
        m_window.ShowStatus(base::_("Process stopped"));
    } catch (const flickr::OAuthError&) {
        m_end = RunEnd::SignInFailed;
        EndRun(false, exportWasEnabled);
        throw;
    } catch (const flickr::FlickrBusyError&) {
        // Before the photos: the error's box says why, and the status no longer that it waits.
        m_window.ShowStatus(base::_("Process stopped"));
        EndRun(false, exportWasEnabled);
        throw;
    } catch (const net::UnreachableError& error) {
        // Nothing later in the run could reach it either.
        m_unreachedCause = error.Cause;
    } catch (...) {
        EndRun(false, exportWasEnabled);
        throw;
    }
    EndRun(completed, exportWasEnabled);
}

void ScanRun::EndRun(bool completed, bool exportWasEnabled)
{
    m_window.SetStopEnabled(false);
    // A run that cleared the table and wrote no report leaves Export nothing to rebuild.
    m_window.SetExportEnabled(m_tableReported && (completed || exportWasEnabled));
    if (completed)
        m_window.ShowStatus(EndText());
    if (!m_unreachedCause.empty() && !m_abandoned) {
        const std::string unreached = base::FillIn(base::_(UnreachedMessage), {m_unreachedCause});
        if (!completed)
            m_window.ShowStatus(unreached);
        m_window.ShowMessage(unreached);
    }
    if (const std::string failure = m_store.TakeFailure(); !failure.empty() && !m_abandoned)
        m_window.ShowMessage(failure);
    if (m_flickrClient && !m_flickrClient->BudgetProblem().empty() && !m_abandoned)
        m_window.ShowMessage(m_flickrClient->BudgetProblem());
    m_window.SetStartEnabled(true);
}

// Another Quillmark's run on the same data folder would spend the same key's calls on the same
// photos: the user is told to wait for it. A store that cannot be used at all leaves this run
// reading everything, as before there was one.
bool ScanRun::OpenStore()
{
    const bool reread = m_window.RereadsEverything();
    const RunStore::OpenResult opened = m_store.Open(m_dataFolder, reread);
    if (opened.State == RunStore::Opening::Busy) {
        m_end = RunEnd::StoreBusy;
        m_window.ShowMessage(opened.Message);
        return false;
    }
    // The store has taken the request: a run stopped early leaves the rest to the next one.
    if (reread && opened.State == RunStore::Opening::Opened)
        m_window.SetRereadsEverything(false);
    if (!opened.Message.empty())
        m_window.ShowMessage(opened.Message);
    return true;
}

bool ScanRun::Run()
{
    // Closing the window stops the run too.
    m_flickrClient = MakeServiceClient(m_settings, m_dataFolder, m_window, [this] { return !m_stopRequested; });

    // Read once: an address or user id typed during the run does not turn it into another.
    const std::string photoAddress = m_window.PhotoAddress();
    m_subject = photoAddress.empty() ? store::RunSubject{store::RunKind::Album, m_window.UserId()}
                                     : store::RunSubject{store::RunKind::Photo, PhotoIdOfAddress(photoAddress)};
    m_signedInUserId.clear();
    SignIn();
    if (!SinglePhoto() && !HasUserId(m_subject.Id)) {
        // Not signed in, so no account to take the id from.
        m_subject.Id = m_window.UserId();
        if (!HasUserId(m_subject.Id)) {
            m_window.ShowStatus(base::_("Process stopped"));
            m_window.ShowMessage(base::_(UserIdPrompt));
            return false;
        }
    }

    // A single photo is not listed: one call gives what its row shows. For a photo the store has
    // read before it comes first, as its lastupdate tells whether the kept comments still hold.
    bool informationFirst = false;
    m_photoOwner = SinglePhoto() ? std::string() : m_subject.Id;
    if (SinglePhoto()) {
        m_photosToScan.assign(1, {});
        m_photosToScan[0].Id = m_subject.Id;
        // One photo: the album's numbers in the window stay as the user left them.
        m_firstPosition = 1;
        m_photosToCheck = 1;
        const auto kept = m_store.KeptPhoto(m_photosToScan[0].Id);
        informationFirst = kept && kept->ReadAt > 0 && m_settings.RereadDays > 0;
        if (informationFirst) {
            PhotoInformation information =
                FetchPhotoInformation(m_flickrClient->Photos(), m_photosToScan[0].Id, m_settings.PictureUrl);
            m_photosToScan[0].Details = std::move(information.Details);
            m_photosToScan[0].LastUpdate = information.LastUpdate;
            m_photoOwner = information.OwnerId;
        }
    } else if (!ListAlbum() || !ListChangesElsewhere()) {
        return false;
    }

    ResetCounters();
    m_tableReported = false;
    NoteCoverage(photoAddress);
    ScanPhotos();
    if (!m_stopRequested && !m_gaveUpOnBusyService)
        ReadChangesElsewhere();
    if (m_abandoned)
        return false;
    if (SinglePhoto() && !informationFirst && m_matcher.AwardTotal() > 0) {
        try {
            PhotoInformation information =
                FetchPhotoInformation(m_flickrClient->Photos(), m_photosToScan[0].Id, m_settings.PictureUrl);
            m_photos[1].Details = std::move(information.Details);
            CountAgainWithOwner(information.OwnerId);
        } catch (const base::StepCancelled&) {
            // Stopped: the row keeps its group lines, as after a fetch that failed.
        } catch (const flickr::FlickrBusyError&) {
            // The photo was read: its row keeps its group lines, as after a fetch that failed.
        } catch (const net::UnreachableError& error) {
            // The same, and the end of the run says why.
            m_unreachedCause = error.Cause;
        }
    }
    // The table holds what the history and the report need: the listing goes before they are made.
    std::vector<ListedPhoto>().swap(m_photosToScan);
    std::vector<ListedPhoto>().swap(m_changedToRead);
    // An empty report would take the place of the last good one.
    if (m_scannedPhotos > 0 && PhotosRead() == 0) {
        m_end = RunEnd::NothingRead;
        m_window.ShowStatus(base::_("No photo could be read: the previous report is kept"));
        return false;
    }
    if (m_gaveUpOnBusyService && PhotosRead() == 0) {
        m_window.ShowStatus(BusyText());
        return false;
    }
    if (m_stopRequested && PhotosRead() == 0) {
        m_end = RunEnd::Stopped;
        return false; // stopped before its first photo: "Process stopped" stays
    }
    ReadPools();
    m_coverage.PhotosScanned = m_scannedPhotos;
    m_coverage.Stopped = m_stopRequested || m_gaveUpOnBusyService;
    SaveRunHistory();
    const bool reported = ReportLastRun(m_stopRequested);
    // A Stop while the page was made: Export says so as the page did.
    m_coverage.Stopped = m_coverage.Stopped || m_stopRequested;
    if (!reported)
        return false;
    m_end = m_coverage.Stopped ? RunEnd::Stopped : RunEnd::Done;
    m_tableReported = true;
    return true;
}

std::string ScanRun::BusyText() const
{
    return base::FillIn(base::_("Flickr is busy: stopped - %s of %s photos"),
                        {std::to_string(PhotosRead()), std::to_string(m_photosToCheck)});
}

std::string ScanRun::EndText() const
{
    std::string text = m_gaveUpOnBusyService ? BusyText()
                       : m_stopRequested     ? report::StoppedText(PhotosRead(), m_photosToCheck)
                                             : base::_("Done");
    if (m_unreadPhotos > 0)
        text += " - " + base::_("Photos that could not be read:") + " " + std::to_string(m_unreadPhotos);
    if (m_poolsUnread)
        text += " - " + base::_("The groups' pools could not be read");
    return text;
}

// Without a token the run goes on unsigned, with what anyone may see; an album run without one
// first asks the user to sign in.
void ScanRun::SignIn()
{
    if (m_settings.SignIn == base::SignInMethod::OAuth)
        SignInWithOAuthToken();
    else
        SignInWithFrobToken();
}

// A token the user has just been given is kept at once, so a failed check (a lost connection,
// say) does not send the user through the browser again.
void ScanRun::SignInWithFrobToken()
{
    if (!SinglePhoto() && m_signIns.FrobToken().empty())
        m_signIns.KeepFrobToken(SignInWithFrob(*m_flickrClient, m_window));
    const std::string token = m_signIns.FrobToken();
    if (token.empty())
        return;
    const flickr::FlickrReply checked(m_flickrClient->Auth().CheckToken(token), flickr::FlickrReply::Reading::Resolved);
    const net::XmlElement* user = checked.Payload().Child("user");
    FillEmptyUserId(user ? checked.AttributeText(*user, "nsid") : "");
    m_flickrClient->SignAllCalls(true);
    m_signIns.Save();
}

void ScanRun::SignInWithOAuthToken()
{
    if (!SinglePhoto() && m_signIns.OAuthAccessToken().Token.empty())
        m_signIns.KeepOAuthToken(
            SignInWithOAuth(m_settings.OAuthBaseUrl, {m_settings.ApiKey, m_settings.SharedSecret, "", ""}, m_window));
    const flickr::OAuthToken token = m_signIns.OAuthAccessToken();
    if (token.Token.empty())
        return;
    m_flickrClient->UseOAuthToken(token);
    const flickr::FlickrReply login(CheckOAuthToken());
    FillEmptyUserId(login.Payload().Name == "user" ? login.AttributeText(login.Payload(), "id") : "");
    m_flickrClient->SignAllCalls(true);
    m_signIns.Save();
}

void ScanRun::FillEmptyUserId(const std::string& signedInUserId)
{
    m_signedInUserId = signedInUserId;
    if (HasUserId(m_window.UserId()) || signedInUserId.empty())
        return;
    m_window.FillUserId(signedInUserId);
    if (!SinglePhoto())
        m_subject.Id = signedInUserId;
}

std::string ScanRun::CheckOAuthToken()
{
    bool rejected = false;
    std::string lastFailure;
    const auto confirmed = RetriedCall([&]() -> std::string {
        try {
            return m_flickrClient->Test().Login();
        } catch (const std::exception& error) {
            // A verdict on the token is not asked again; anything else is a hiccup, tried again.
            if (flickr::SaysTokenIsNoGood(error)) {
                rejected = true;
                return {};
            }
            lastFailure = error.what();
            throw;
        }
    });
    if (rejected) {
        m_signIns.ForgetOAuthToken();
        throw flickr::OAuthError(base::_(RejectedOAuthTokenMessage));
    }
    if (!confirmed)
        throw flickr::OAuthError(base::FillIn(base::_(UnconfirmedOAuthTokenMessage), {lastFailure}));
    return *confirmed;
}

bool ScanRun::ListAlbum()
{
    AlbumListing listing(m_flickrClient->Photos(), m_subject.Id, m_settings.PhotoPageUrl,
                         [this, &listing](int32_t page) {
                             m_window.ShowStatus(base::_("Processing photos list page") + " " + std::to_string(page) +
                                                 " / " + std::to_string(listing.PageCount()));
                             m_window.ShowProgress(page, listing.PageCount(),
                                                   report::ProgressText(page, listing.PageCount()));
                             return !m_stopRequested;
                         });
    ListingEnd end = listing.Begin(std::max(m_window.StartFrom(), 1));
    if (end == ListingEnd::Read) {
        m_photoTotal = listing.Total();
        m_window.ShowPhotoTotal(m_photoTotal);
        if (m_photoTotal == 0) {
            m_window.ShowStatus(base::_("ERROR: NO PHOTO!"));
            return false;
        }
        FitRange(m_photoTotal);
        end = listing.Collect(m_firstPosition, m_photosToCheck);
    }
    switch (end) {
    case ListingEnd::Read: m_photosToScan = std::move(listing.Photos()); return true;
    case ListingEnd::Stopped:
        m_end = RunEnd::Stopped;
        m_window.ShowStatus(base::_("Process stopped"));
        return false;
    case ListingEnd::ServiceFailed:
        // An unknown user id or a refused key: the service's own words say which.
        if (!listing.ServiceMessage().empty()) {
            m_window.ShowStatus(base::_("Flickr says:") + " " + listing.ServiceMessage());
            return false;
        }
        break;
    case ListingEnd::Unreadable: break;
    }
    return ListingUnreadable();
}

// A first run has nothing to tell a change from; without a sign-in the service tells nobody's
// changes. A service that does not answer the question leaves the run to the positions asked.
bool ScanRun::ListChangesElsewhere()
{
    m_changedToRead.clear();
    m_changedElsewhere.clear();
    const auto previous = m_store.LastRunStart(m_subject);
    if (!previous || !m_flickrClient->HasToken())
        return true;
    m_previousRunStart = *previous;
    RecentlyUpdatedPhotos changed =
        ReadRecentlyUpdated(m_flickrClient->Photos(), m_settings.PhotoPageUrl, m_previousRunStart - ChangeMargin,
                            [this](int32_t page, int32_t pages) {
                                m_window.ShowStatus(base::_("Asking Flickr which photos changed since the last run") +
                                                    " " + std::to_string(page) + " / " + std::to_string(pages));
                                m_window.ShowProgress(page, pages, report::ProgressText(page, pages));
                                return !m_stopRequested;
                            });
    switch (changed.End) {
    case ListingEnd::Read: break;
    case ListingEnd::Stopped: m_window.ShowStatus(base::_("Process stopped")); return false;
    case ListingEnd::Unreadable: return ListingUnreadable();
    case ListingEnd::ServiceFailed: return true;
    }
    // The positions asked are read anyway, and another owner's photos are not this album's.
    std::unordered_set<std::string> seen;
    for (const ListedPhoto& photo : m_photosToScan)
        seen.insert(photo.Id);
    for (ListedPhoto& photo : changed.Photos) {
        if (photo.Owner != m_subject.Id || !seen.insert(photo.Id).second)
            continue;
        const auto kept = m_store.KeptPhoto(photo.Id);
        if (kept && kept->ReadAt > 0 && photo.LastUpdate != 0 && kept->LastUpdate == photo.LastUpdate)
            continue;
        m_changedToRead.push_back(std::move(photo));
    }
    return true;
}

// A photo the store kept is compared with its kept comments; another with its comments dated
// before the previous run began. Its awards stay out of the run's counters and totals. A busy or
// unreachable service ends this reading as a Stop does; the positions asked are already counted.
void ScanRun::ReadChangesElsewhere()
{
    const int count = static_cast<int>(m_changedToRead.size());
    for (int t = 1; t <= count && !m_stopRequested; ++t) {
        const ListedPhoto& photo = m_changedToRead[static_cast<size_t>(t - 1)];
        m_window.ShowStatus(base::_("Processing a photo changed elsewhere in the album") + " (" + std::to_string(t) +
                            " / " + std::to_string(count) + ")");
        m_window.ShowProgress(t, count, report::ProgressText(t, count));
        const bool kept = m_store.KeptPhoto(photo.Id).has_value();
        const std::vector<store::StoredComment> before = m_store.KeptComments(photo.Id);
        std::optional<std::vector<store::StoredComment>> comments;
        try {
            std::string repliedId;
            comments = ReadComments(photo, repliedId);
        } catch (const base::StepCancelled&) {
            return;
        } catch (const flickr::FlickrBusyError&) {
            m_gaveUpOnBusyService = true;
            return;
        } catch (const net::UnreachableError& error) {
            m_unreachedCause = error.Cause;
            m_stopRequested = true;
            return;
        }
        if (!comments)
            continue;
        report::ChangedPhoto changed{photo.Details, AwardCounts(m_groups, m_window, *comments, m_subject.Id),
                                     kept ? AwardCounts(m_groups, m_window, before, m_subject.Id)
                                          : AwardCounts(m_groups, m_window, *comments, m_subject.Id,
                                                        m_previousRunStart)};
        if (changed.Counts != changed.Before)
            m_changedElsewhere.push_back(std::move(changed));
    }
}

// A listing with a later page missing would shift "Start from" onto other photos.
bool ScanRun::ListingUnreadable()
{
    m_window.ShowStatus(base::_("The album listing could not be read"));
    return false;
}

void ScanRun::ResetCounters()
{
    m_matcher.StartRun();
    m_changes = {};
    m_poolReport = {};
    m_poolsUnread = false;
    m_commentTotal = 0;
    m_scannedPhotos = 0;
    m_unreadPhotos = 0;
    m_photos.Reset(m_groups.GroupCount(), static_cast<int>(m_photosToScan.size()));
}

void ScanRun::NoteCoverage(const std::string& photoAddress)
{
    m_coverage = {};
    if (photoAddress.empty()) {
        m_coverage.UserId = m_subject.Id;
        m_coverage.AlbumTotal = m_photoTotal;
    }
    m_coverage.PhotoAddress = photoAddress;
    const auto now = static_cast<std::time_t>(base::UnixSeconds());
    localtime_r(&now, &m_coverage.Started);
    m_coverage.FirstPosition = m_firstPosition;
    m_coverage.PhotosAsked = m_photosToCheck;
}

// A spin edit still being typed in can read outside its range; fitted here, since the range must
// lie within the album. "Photos to check" 0 is "All": every photo from "Start from" on, and the
// window keeps showing "All".
void ScanRun::FitRange(int32_t photoCount)
{
    int startFrom = m_window.StartFrom();
    if (startFrom < 1) {
        m_window.SetStartFrom(1);
        startFrom = 1;
    }
    if (startFrom > photoCount) {
        m_window.SetStartFrom(photoCount);
        startFrom = photoCount;
    }
    int photosToCheck = m_window.PhotosToCheck();
    if (photosToCheck <= 0) {
        photosToCheck = photoCount - startFrom + 1;
    } else if (photosToCheck > photoCount - startFrom + 1) {
        photosToCheck = photoCount - startFrom + 1;
        m_window.SetPhotosToCheck(photosToCheck);
    }
    m_firstPosition = startFrom;
    m_photosToCheck = photosToCheck;
}

void ScanRun::ScanPhotos()
{
    const int count = static_cast<int>(m_photosToScan.size());
    // Whether each photo id met so far was read: a listing that names a photo again (a service's
    // fault) must not have its awards counted twice.
    std::unordered_map<std::string, bool> photosMet;
    {
        // Let go before the photos are read: a whole album's ids take room.
        std::unordered_set<std::string_view> toFetch;
        for (const ListedPhoto& photo : m_photosToScan)
            if (m_store.MustRead(photo.Id, photo.LastUpdate, m_runStartedAt, m_settings.RereadDays))
                toFetch.insert(photo.Id);
        m_pace = FetchPace(static_cast<int>(toFetch.size()));
    }
    // Newest first: "Start from" counts from the newest photo towards older ones.
    for (int t = 1; t <= count; ++t) {
        m_window.ShowProgress(t, count, report::ProgressText(t, count, m_pace.Left()));
        ListedPhoto& photo = m_photosToScan[static_cast<size_t>(t - 1)];
        if (const auto met = photosMet.find(photo.Id); met != photosMet.end()) {
            // Its position is done as the photo's first one went.
            ++m_scannedPhotos;
            m_unreadPhotos += met->second ? 0 : 1;
            continue;
        }
        const int32_t unreadBefore = m_unreadPhotos;
        try {
            ScanPhoto(t, photo);
            photosMet.emplace(photo.Id, m_unreadPhotos == unreadBefore);
        } catch (const base::StepCancelled&) {
            // Stopped in the photo's request or its wait: the photo is left out, and the run stops below.
        } catch (const flickr::FlickrBusyError&) {
            // Giving up on the service ends the run as a stop does: the photos read are reported.
            m_gaveUpOnBusyService = true;
        } catch (const net::UnreachableError& error) {
            // The other photos could not be fetched either: those read are reported as after a Stop.
            m_unreachedCause = error.Cause;
            m_stopRequested = true;
        }
        if (m_stopRequested || m_gaveUpOnBusyService) {
            m_window.ShowStatus(m_gaveUpOnBusyService ? BusyText() : base::_("Process stopped"));
            m_window.SetStopEnabled(false);
            return;
        }
    }
}

void ScanRun::ScanPhoto(int t, ListedPhoto& photo)
{
    const int fromNewest = m_firstPosition + t - 1;
    m_window.ShowStatus(base::_("Processing photo") + " " + std::to_string(fromNewest) + " (" + std::to_string(t) +
                        " / " + std::to_string(m_photosToCheck) + ")");
    // Unchanged since it was kept: counted from the kept comments with today's groups.
    std::string photoId = photo.Id;
    auto comments = m_store.UnchangedComments(photo.Id, photo.LastUpdate, m_runStartedAt, m_settings.RereadDays);
    if (!comments) {
        const auto began = std::chrono::steady_clock::now();
        comments = ReadComments(photo, photoId);
        m_pace.Fetched(std::chrono::steady_clock::now() - began);
        if (!comments)
            ++m_unreadPhotos;
    }
    // Counted once its request is over: a photo whose request a stop abandoned is left out.
    ++m_scannedPhotos;

    awards::PhotoEntry& entry = m_photos[m_matcher.StartPhoto(m_photoOwner)];
    if (comments) {
        entry.PhotoId = photoId;
        if (!entry.PhotoId.empty())
            entry.Details = std::move(photo.Details);
        for (const store::StoredComment& comment : *comments) {
            ++m_commentTotal;
            m_matcher.MatchComment(comment.Chunk, comment.DateCreated, {comment.AuthorId, comment.AuthorName});
        }
        // Thousands of entries: each holds its awards and no room for more.
        entry.Awards.shrink_to_fit();
        if (SinglePhoto())
            m_singlePhotoComments = std::move(*comments);
    }
    m_window.ShowCommentTotal(m_commentTotal);
    m_window.ShowAwardTotal(m_matcher.AwardTotal());
}

void ScanRun::CountAgainWithOwner(const std::string& ownerId)
{
    const auto leavesOwnerOut = [this] {
        for (int i = 1; i <= m_groups.GroupCount(); ++i) {
            if (!m_groups[i].Rules.OwnerCounts)
                return true;
        }
        return false;
    };
    if (ownerId.empty() || !leavesOwnerOut())
        return;
    awards::PhotoEntry& entry = m_photos[1];
    entry.Awards.clear();
    std::fill(entry.Counts.begin(), entry.Counts.end(), 0);
    m_matcher.StartRun();
    m_matcher.StartPhoto(ownerId);
    for (const store::StoredComment& comment : m_singlePhotoComments)
        m_matcher.MatchComment(comment.Chunk, comment.DateCreated, {comment.AuthorId, comment.AuthorName});
    m_window.ShowAwardTotal(m_matcher.AwardTotal());
}

std::optional<std::vector<store::StoredComment>> ScanRun::ReadComments(const ListedPhoto& photo, std::string& repliedId)
{
    flickr::CommentsApi& comments = m_flickrClient->Photos().Comments();
    // A reply that does not read whole is a failed attempt: taken as read, it would count as a
    // photo without awards.
    auto reply = RetriedCall([&] { return flickr::ReadableReply(comments.GetList(photo.Id), "comments"); });
    if (!reply)
        return std::nullopt;
    const flickr::FlickrReply head(*reply);
    if (head.IsFail())
        return std::nullopt;
    repliedId = head.Payload().Attribute("photo_id");
    m_commentCutter.Assign(std::move(*reply));
    std::vector<store::StoredComment> read;
    for (std::string chunk = m_commentCutter.NextCommentChunk(); !chunk.empty();
         chunk = m_commentCutter.NextCommentChunk())
        read.push_back(ReadCommentFields(std::move(chunk)));
    m_store.Keep({photo.Id, photo.Details.Title, photo.Details.PageAddress, photo.Details.PictureAddress,
                  photo.LastUpdate, base::UnixSeconds()},
                 read);
    return read;
}

// Only a signed-in album run: the service tells a user's groups to a signed call only, and one
// photo's run is about that photo's awards. Nothing is read once the run has stopped, given up on
// a busy service or lost it, nor without a store, which keeps the links.
void ScanRun::ReadPools()
{
    // Only the account's own photos can go to a pool: another member's album reads none.
    if (SinglePhoto() || !m_flickrClient->HasToken() || m_signedInUserId != m_subject.Id || !m_store.IsOpen() ||
        m_stopRequested || m_gaveUpOnBusyService || !m_unreachedCause.empty())
        return;
    m_window.ShowStatus(base::_("Reading the pools of the linked groups"));
    std::optional<PoolsRead> read;
    try {
        m_poolsUnread = !m_store.UsePools([&](store::PoolRecords& pools) {
            read = scan::ReadPools(m_flickrClient->Groups(), m_subject.Id, m_groups, m_photos, pools);
        });
    } catch (const base::StepCancelled&) {
        // Stopped: the report comes as after any Stop, without the pools.
    } catch (const PoolReadError&) {
        m_poolsUnread = true;
    } catch (const flickr::FlickrBusyError&) {
        m_poolsUnread = true;
    } catch (const net::UnreachableError& error) {
        m_unreachedCause = error.Cause;
        m_poolsUnread = true;
    }
    if (!read)
        return;
    m_poolReport = std::move(read->Report);
    m_window.ShowPoolSummary(read->Summary);
}

void ScanRun::SaveRunHistory()
{
    m_changes = m_store.SaveRun(RecordOfRun(m_subject, m_runStartedAt, base::UnixSeconds(), m_firstPosition,
                                            m_photosToCheck, m_groups, m_photos));
    m_changes.ChangedElsewhere = std::move(m_changedElsewhere);
}

bool ScanRun::ReportLastRun(const std::atomic<bool>& stopRequested)
{
    FlagGuard busy(m_reportBusy);
    return report::WriteAndOpenReport({m_window, m_groups, m_counts, m_photos, m_dataFolder, m_unreadPhotos,
                                       m_abandoned, m_coverage, stopRequested, m_changes, &m_poolReport});
}

void ScanRun::ExportReport()
{
    if (m_running || m_reportBusy || m_abandoned || !m_tableReported)
        return;
    const ProgressShown progress(m_window);
    // Outside a run there is no Stop: the page is the run's as it was reported.
    const std::atomic<bool> noStop = false;
    if (ReportLastRun(noStop))
        m_window.ShowStatus(base::_("Report rebuilt"));
}

} // namespace scan
