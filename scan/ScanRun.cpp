#include "scan/ScanRun.h"

#include <chrono>

#include "base/StopScope.h"
#include "base/Translation.h"
#include "flickr/AuthApi.h"
#include "flickr/FlickrErrors.h"
#include "flickr/PhotosApi.h"
#include "flickr/ReplyStatus.h"
#include "flickr/TestApi.h"
#include "net/Http.h"
#include "scan/AlbumListing.h"
#include "scan/PhotoAddress.h"
#include "scan/PhotoDetails.h"
#include "scan/QuotedValue.h"
#include "scan/ResultsReport.h"
#include "scan/RetriedCall.h"
#include "scan/RunProgress.h"
#include "scan/SignIn.h"

namespace scan {

namespace {

constexpr const char* MissingKeyMessage =
    "Quillmark needs the application key and shared secret it was given by Flickr.\r\n"
    "Set the environment variables QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET, then start Quillmark again.";

constexpr const char* UnrecognisedSignInMessage = "QUILLMARK_AUTH must be \"oauth\" or \"frob\", or not set.\r\n"
                                                  "Set it to one of them, or remove it, then start Quillmark again.";

constexpr const char* RejectedOAuthTokenMessage =
    "Flickr no longer accepts the saved sign-in.\r\n"
    "Quillmark will ask you to sign in with Flickr again when you next press Start.";

// Sets flag for the lifetime of the guard, so a handler reached through the window's events
// can tell that the work is under way.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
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

ScanRun::ScanRun(ScanView& window, groups::GroupTable& groups, const base::Settings& settings,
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
    m_stop.request_stop();
}

void ScanRun::Abandon()
{
    m_abandoned = true;
    m_stopRequested = true;
    m_stop.request_stop();
}

bool ScanRun::CanRun() const
{
    if (!m_window.PhotoAddress().empty())
        return true;
    const std::string userId = m_window.UserId();
    return userId != PlaceholderUserId && userId.find("@N") != std::string::npos;
}

void ScanRun::StartScan()
{
    if (m_running || m_reportBusy || m_abandoned || !CanRun())
        return;
    if (m_settings.ApiKey.empty() || m_settings.SharedSecret.empty()) {
        m_window.ShowMessage(base::_(MissingKeyMessage));
        return;
    }
    if (m_settings.SignIn == base::SignInMethod::Unrecognised) {
        m_window.ShowMessage(base::_(UnrecognisedSignInMessage));
        return;
    }

    FlagGuard running(m_running);
    m_stop = std::stop_source();
    const base::StopScope stopScope(m_stop.get_token());
    m_window.SetStartEnabled(false);
    m_window.SetStopEnabled(true);
    m_stopRequested = false;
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
        m_window.ShowStatus(base::_("Process stopped"));
    } catch (...) {
        EndRun(false, exportWasEnabled);
        throw;
    }
    EndRun(completed, exportWasEnabled);
}

void ScanRun::EndRun(bool completed, bool exportWasEnabled)
{
    m_window.SetStopEnabled(false);
    m_window.SetExportEnabled(completed || exportWasEnabled);
    if (completed)
        m_window.ShowStatus(EndText());
    m_window.SetStartEnabled(true);
}

bool ScanRun::Run()
{
    m_flickrClient =
        std::make_unique<flickr::FlickrClient>(m_settings.ApiKey, m_settings.SharedSecret, m_settings.ServiceBaseUrl);
    SignIn();

    const std::string photoAddress = m_window.PhotoAddress();
    if (!photoAddress.empty()) {
        m_photosToScan.assign(1, {});
        m_photosToScan[0].Id = PhotoIdOfAddress(photoAddress);
        FitRange(1);
    } else if (!ListAlbum()) {
        return false;
    }

    ResetCounters();
    ScanPhotos();
    if (m_abandoned)
        return false;
    // A single photo is not listed: one call gives what its row shows.
    if (!photoAddress.empty() && m_matcher.AwardTotal() > 0) {
        try {
            m_photos[1].Details =
                FetchPhotoDetails(m_flickrClient->Photos(), m_photosToScan[0].Id, m_settings.PictureUrl);
        } catch (const base::StepCancelled&) {
            // Stopped: the row keeps its group lines, as after a fetch that failed.
        }
    }
    // An empty report would take the place of the last good one.
    if (m_scannedPhotos > 0 && PhotosRead() == 0) {
        m_window.ShowStatus(base::_("No photo could be read: the previous report is kept"));
        return false;
    }
    if (m_stopRequested && PhotosRead() == 0)
        return false; // stopped before its first photo: "Process stopped" stays
    if (!ReportLastRun())
        return false;
    m_photosToScan.clear();
    return true;
}

std::string ScanRun::EndText() const
{
    std::string text = m_stopRequested ? StoppedText(PhotosRead(), m_photosToCheck) : base::_("Done");
    if (m_unreadPhotos > 0)
        text += " - " + base::_("Photos that could not be read:") + " " + std::to_string(m_unreadPhotos);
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
    if (m_window.PhotoAddress().empty() && m_signIns.FrobToken().empty())
        m_signIns.KeepFrobToken(SignInWithFrob(*m_flickrClient, m_window));
    const std::string token = m_signIns.FrobToken();
    if (token.empty())
        return;
    m_flickrClient->Auth().CheckToken(token);
    m_flickrClient->SignAllCalls(true);
    m_signIns.Save();
}

void ScanRun::SignInWithOAuthToken()
{
    if (m_window.PhotoAddress().empty() && m_signIns.OAuthAccessToken().Token.empty())
        m_signIns.KeepOAuthToken(
            SignInWithOAuth(m_settings.OAuthBaseUrl, {m_settings.ApiKey, m_settings.SharedSecret, "", ""}, m_window));
    const flickr::OAuthToken token = m_signIns.OAuthAccessToken();
    if (token.Token.empty())
        return;
    m_flickrClient->UseOAuthToken(token);
    CheckOAuthToken();
    m_flickrClient->SignAllCalls(true);
    m_signIns.Save();
}

void ScanRun::CheckOAuthToken()
{
    try {
        m_flickrClient->Test().Login();
        return;
    } catch (const flickr::FlickrAuthError&) {
    } catch (const net::HttpError& error) {
        if (error.Status != 401)
            throw;
    }
    m_signIns.ForgetOAuthToken();
    throw flickr::OAuthError(base::_(RejectedOAuthTokenMessage));
}

bool ScanRun::ListAlbum()
{
    AlbumListing listing(m_flickrClient->Photos(), m_window.UserId(), m_settings.PhotoPageUrl,
                         [this, &listing](int32_t page) {
                             m_window.ShowStatus(base::_("Processing photos list page") + " " + std::to_string(page) +
                                                 " / " + std::to_string(listing.PageCount()));
                             m_window.ShowProgress(page, listing.PageCount(), ProgressText(page, listing.PageCount()));
                             m_window.ProcessPendingEvents();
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
    case ListingEnd::Stopped: m_window.ShowStatus(base::_("Process stopped")); return false;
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

// A listing with a later page missing would shift "Start from" onto other photos.
bool ScanRun::ListingUnreadable()
{
    m_window.ShowStatus(base::_("The album listing could not be read"));
    return false;
}

void ScanRun::ResetCounters()
{
    m_matcher.StartRun();
    m_commentTotal = 0;
    m_scannedPhotos = 0;
    m_unreadPhotos = 0;
    m_groups.ResetRunCounters();
    m_photos.Reset(m_groups.GroupCount());
}

// A spin edit still being typed in can read outside 1..500; fitted here, since the range must
// lie within the album and within the photo table.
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
    if (photosToCheck > PhotoTable::MaxPhotos) {
        photosToCheck = PhotoTable::MaxPhotos;
        m_window.SetPhotosToCheck(photosToCheck);
    }
    if (photosToCheck > photoCount - startFrom + 1) {
        photosToCheck = photoCount - startFrom + 1;
        m_window.SetPhotosToCheck(photosToCheck);
    }
    m_firstPosition = startFrom;
    m_photosToCheck = photosToCheck;
}

void ScanRun::ScanPhotos()
{
    const int count = static_cast<int>(m_photosToScan.size());
    const auto started = std::chrono::steady_clock::now();
    // Newest first: "Start from" counts from the newest photo towards older ones.
    for (int t = 1; t <= count; ++t) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        m_window.ShowProgress(t, count, ProgressText(t, count, TimeLeft(elapsed, t - 1, count)));
        try {
            ScanPhoto(t, m_photosToScan[static_cast<size_t>(t - 1)]);
        } catch (const base::StepCancelled&) {
            // Stopped in the photo's request: the photo is left out, and the run stops below.
        }
        if (m_stopRequested) {
            m_window.ShowStatus(base::_("Process stopped"));
            m_window.SetStopEnabled(false);
            return;
        }
    }
}

void ScanRun::ScanPhoto(int t, const ListedPhoto& photo)
{
    const int fromNewest = m_firstPosition + t - 1;
    m_window.ShowStatus(base::_("Processing photo") + " " + std::to_string(fromNewest) + " (" +
                        std::to_string(fromNewest - m_window.StartFrom() + 1) + " / " +
                        std::to_string(m_window.PhotosToCheck()) + ")");
    const std::string& photoId = photo.Id;
    flickr::CommentsApi& comments = m_flickrClient->Photos().Comments();
    // A reply that does not read whole is a failed attempt: taken as read, it would count as a
    // photo without awards.
    auto reply = RetriedCall([&] { return flickr::ReadableReply(comments.GetList(photoId), "comments"); });
    ++m_scannedPhotos;
    if (!reply || flickr::IsFailReply(*reply))
        ++m_unreadPhotos;
    std::string response = std::move(reply).value_or("");

    PhotoEntry& entry = m_photos[m_matcher.StartPhoto()];
    entry.PhotoId = ExtractQuotedText(response, " photo_id=");
    if (!entry.PhotoId.empty())
        entry.Details = photo.Details;

    m_commentCutter.Assign(std::move(response));
    for (std::string comment = m_commentCutter.NextCommentChunk(); !comment.empty();
         comment = m_commentCutter.NextCommentChunk()) {
        ++m_commentTotal;
        m_matcher.MatchComment(comment);
        m_window.ProcessPendingEvents();
    }
    m_window.ShowCommentTotal(m_commentTotal);
    m_window.ShowAwardTotal(m_matcher.AwardTotal());
    m_window.ProcessPendingEvents();
}

bool ScanRun::ReportLastRun()
{
    FlagGuard busy(m_reportBusy);
    return WriteAndOpenReport({m_window, m_groups, m_photos, m_dataFolder, m_unreadPhotos, m_abandoned, m_stopRequested,
                               PhotosRead(), m_photosToCheck});
}

void ScanRun::ExportReport()
{
    if (m_running || m_reportBusy || m_abandoned || !m_flickrClient)
        return;
    m_stop = std::stop_source();
    const base::StopScope stopScope(m_stop.get_token());
    const ProgressShown progress(m_window);
    if (ReportLastRun())
        m_window.ShowStatus(base::_("Export terminated"));
}

} // namespace scan
