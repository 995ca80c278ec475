// Every call a run makes, against every way the service can fail it: what the user is left with.
//
// The album has 501 photos, newest first 500 a page. The run scans the two oldest, at positions
// 500 and 501, so the listing takes two pages: photo 2 has two awards of the group (green), photo 1
// one (yellow). The photo's information (and, for a video, its sizes) is asked for in
// single-photo mode only, which scans photo 2 alone. The user's groups are asked for after the
// photos of a signed album run; the user is in none, so no pool is read. A fault stays on every attempt of the call
// it is put on, except the stall and the trickle, which hold up the first attempt only.
// "Refused" is an outage: from that call on nothing listens on the port.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "base/Errors.h"
#include "base/Settings.h"
#include "groups/GroupData.h"
#include "net/Http.h"
#include "scan/ScanRun.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInGzip.h"
#include "tests/support/ErrorClassName.h"
#include "tests/support/GoldGroup.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/Replies.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"

namespace {

using Rows = std::vector<std::string>;

const char* const UserId = "12345678@N00";
const char* const Contacting = "Contacting the server...";
const char* const NoPhoto = "ERROR: NO PHOTO!";
const char* const SecondDialogueMessage = "Press OK only after you have authorized the application!";
const char* const ListingUnreadable = "The album listing could not be read";
const char* const NothingRead = "No photo could be read: the previous report is kept";

const char* const ServiceUnavailablePage =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>503 Service Unavailable</title>\n"
    "</head><body>\n<h1>Service Unavailable</h1>\n<p>The server is temporarily unable to service your\n"
    "request due to maintenance downtime or capacity\nproblems. Please try again later.</p>\n</body></html>\n";

const std::string Green2 = "Photo 2 L P green";
const std::string Yellow1 = "Photo 1 L P yellow";
const std::string FlickrKeyRefused = "Flickr says: Invalid API Key (Key not found)";
const std::string Unreached = "Flickr could not be reached: connection refused";

// NonXml answers with the tests' own body that is not XML, RecordedNonXml with the real
// service's (the recorded-replies set), Binary with raw gzip bytes, Html with a proxy's error page.
enum class Fault {
    Refused,
    CloseBefore,
    CloseMiddle,
    Status500,
    Redirect302,
    Stall,
    Trickle,
    Oversized,
    Truncated,
    NonXml,
    Binary,
    Html,
    Empty,
    ServiceFail,
    Hostile,
    RecordedNonXml
};

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::Refused: return "Refused";
    case Fault::CloseBefore: return "ClosedBeforeReply";
    case Fault::CloseMiddle: return "ClosedMidReply";
    case Fault::Status500: return "Status500";
    case Fault::Redirect302: return "Redirect302";
    case Fault::Stall: return "Stall";
    case Fault::Trickle: return "Trickle";
    case Fault::Oversized: return "Oversized";
    case Fault::Truncated: return "TruncatedXml";
    case Fault::NonXml: return "NonXml";
    case Fault::Binary: return "Binary";
    case Fault::Html: return "Html";
    case Fault::Empty: return "EmptyBody";
    case Fault::ServiceFail: return "ServiceFail";
    case Fault::Hostile: return "Hostile";
    case Fault::RecordedNonXml: return "RecordedNonXml";
    }
    return "?";
}

// What the user is left with after the run; by default a run that went well.
struct Outcome {
    int Attempts = 1;            // requests the stand-in received for the faulted call
    int RetryWaits = 0;          // 2000 ms waits between attempts, all calls of the run
    std::string Status = "Done"; // the status text the run leaves
    int Unread = 0;              // photos whose comments could not be read
    std::string Error;           // class of the error that ends the run and reaches the error box
    std::optional<Rows> Report = Rows{Green2, Yellow1}; // nullopt: no results.html written
    bool Export = true;
    std::string Listing = "signed"; // how the first listing page was asked: signed, unsigned, "" not at all
    std::vector<std::string> Scanned = {"2", "1"}; // photos whose comments were asked, in order
    size_t Messages = 0;                           // message boxes of the authorisation dialogue
    bool Saved = true;                             // User.dat rewritten

    Outcome& Tried(int attempts, int retryWaits)
    {
        Attempts = attempts;
        RetryWaits = retryWaits;
        return *this;
    }
    Outcome& WithRows(Rows rows)
    {
        Report = std::move(rows);
        return *this;
    }
    Outcome& Scanning(std::vector<std::string> photos)
    {
        Scanned = std::move(photos);
        return *this;
    }
    Outcome& Unreadable(int photos)
    {
        Unread = photos;
        Status = "Done - Photos that could not be read: " + std::to_string(photos);
        return *this;
    }
    // The run ended before its report: Export stays as it was.
    Outcome& EndsWithout(const std::string& status)
    {
        Status = status;
        Report.reset();
        Export = false;
        return *this;
    }
    // A listing page was lost: the run ends without scanning.
    Outcome& ListingLost()
    {
        Scanned.clear();
        return EndsWithout(ListingUnreadable);
    }
    // The user's groups could not be read: the report comes without what is ready to post.
    Outcome& PoolsUnread()
    {
        Status = "Done - The groups' pools could not be read";
        return *this;
    }
    // The listing came back empty.
    Outcome& NoPhotoFound()
    {
        Status = NoPhoto;
        Report.reset();
        Export = false;
        Scanned.clear();
        return *this;
    }
    // Nothing listens from the faulted call on: no call is tried again, and the run ends there
    // with one message that says why, in its status too.
    Outcome& EndsUnreached()
    {
        Tried(0, 0);
        Scanned.clear();
        ++Messages;
        return EndsWithout(Unreached);
    }
    // The run got to its report, and its end says why a call failed.
    Outcome& TellsUnreached()
    {
        Tried(0, 0);
        ++Messages;
        return *this;
    }
    Outcome& NotListed()
    {
        Listing.clear();
        return *this;
    }
    // A first run without a token: the dialogue shows its two messages.
    Outcome& AfterDialogue()
    {
        Messages = 2;
        return *this;
    }
    // The dialogue ended without a token: nothing to sign with, nothing to save.
    Outcome& WithoutToken()
    {
        Listing = "unsigned";
        Saved = false;
        return *this;
    }
};

Outcome Done()
{
    return {};
}

// Single-photo mode: photo 2 alone, without listing.
Outcome SinglePhoto()
{
    return Done().WithRows({Green2}).Scanning({"2"}).NotListed();
}

// An error ends the run before its listing, with nothing saved and Export as it was.
Outcome RunEndsWith(const std::string& error, int attempts = 1)
{
    Outcome outcome = Done().Tried(attempts, 0).NoPhotoFound().NotListed();
    outcome.Status = Contacting;
    outcome.Error = error;
    outcome.Saved = false;
    return outcome;
}

enum class Site {
    CheckToken,
    ListingPage1,
    ListingPage2,
    Comments,
    GetInfo,
    GetVideoSizes,
    GetFrob,
    GetToken,
    UserGroups
};

struct SiteCase {
    Site Where;
    const char* Name;
    Outcome Failing;          // closed before or in the middle of the reply, status 500, redirect 302, oversized
    Outcome Outage;           // refused from this call on
    Outcome Stalled;          // the first attempt stalls or trickles
    Outcome Truncated;        // 200 with the first half of the normal reply
    Outcome NonXml;           // 200 with a reply that is not XML, text or binary
    Outcome Empty;            // 200 with an empty body
    Outcome ServiceFail;      // 200 with the service's stat="fail" reply
    Outcome Hostile = Done(); // 200 with markup and script addresses, or a listing without end
    std::optional<Outcome> Html = std::nullopt; // 200 with an HTML error page; nullopt: as NonXml
};

const SiteCase Sites[] = {
    // A saved token is checked first; an error there ends the run before User.dat is written.
    {Site::CheckToken, "CheckToken", RunEndsWith("HttpError"), RunEndsWith("", 0).EndsUnreached(),
     RunEndsWith("HttpError"),
     Done(), // the half still holds stat="ok" and the whole token
     RunEndsWith("FlickrBadResponseError"), RunEndsWith("FlickrBadResponseError"), RunEndsWith("FlickrAuthError")},
    // Six failures of page 1, or a page 1 that never comes whole, leave no listing: no photo, no
    // report. The service's fail reply is its answer (an unknown user, say), shown in its words.
    {Site::ListingPage1, "ListingPage1", Done().Tried(6, 6).ListingLost(), Done().EndsUnreached().NotListed(),
     Done().Tried(2, 1), Done().Tried(6, 6).ListingLost(), Done().Tried(6, 6).ListingLost(),
     Done().Tried(6, 6).ListingLost(), Done().Scanning({}).EndsWithout(FlickrKeyRefused),
     // A raw markup title stays text; a script picture address is left out.
     Done().WithRows({"&lt;img src=x onerror=alert(1)&gt; L - green", Yellow1})},
    // Without page 2 the oldest photo would be missing and the range shifted: the run ends.
    {Site::ListingPage2, "ListingPage2", Done().Tried(6, 6).ListingLost(), Done().EndsUnreached(), Done().Tried(2, 1),
     Done().Tried(6, 6).ListingLost(), Done().Tried(6, 6).ListingLost(), Done().Tried(6, 6).ListingLost(),
     Done().Scanning({}).EndsWithout(FlickrKeyRefused),
     // A header announcing 2147483647 photos: page 2 holds fewer than it must.
     Done().ListingLost()},
    // Photo 2's entry stays without id and counts: no row, but the run says it was not read.
    // A reply that does not read whole is a failed attempt like any other; the service's own
    // failure is its answer, not tried again.
    {Site::Comments, "Comments", Done().Tried(6, 6).WithRows({Yellow1}).Unreadable(1),
     // No photo read before the outage: the earlier report stays.
     Done().EndsUnreached(), Done().Tried(2, 1), Done().Tried(6, 6).WithRows({Yellow1}).Unreadable(1),
     Done().Tried(6, 6).WithRows({Yellow1}).Unreadable(1), Done().Tried(6, 6).WithRows({Yellow1}).Unreadable(1),
     Done().WithRows({Yellow1}).Unreadable(1)},
    // The row is written without title, link and picture.
    {Site::GetInfo, "GetInfo", SinglePhoto().Tried(6, 6).WithRows({"- - - green"}),
     SinglePhoto().WithRows({"- - - green"}).TellsUnreached(), SinglePhoto().Tried(2, 1),
     // A reply that does not read whole (cut, not XML, an error page, empty) is a failed attempt.
     SinglePhoto().Tried(6, 6).WithRows({"- - - green"}), SinglePhoto().Tried(6, 6).WithRows({"- - - green"}),
     SinglePhoto().Tried(6, 6).WithRows({"- - - green"}), SinglePhoto().WithRows({"- - - green"}),
     // A raw markup title stays text; a script page address gives no link, a server of another
     // shape no picture.
     SinglePhoto().WithRows({"&lt;img src=x onerror=alert(1)&gt; - - green"})},
    // A video's picture: the row is written without it.
    {Site::GetVideoSizes, "GetVideoSizes", SinglePhoto().Tried(6, 6).WithRows({"Photo 2 L - green"}),
     // The information read before the outage is lost with it.
     SinglePhoto().WithRows({"- - - green"}).TellsUnreached(), SinglePhoto().Tried(2, 1),
     SinglePhoto().Tried(6, 6).WithRows({"Photo 2 L - green"}),
     SinglePhoto().Tried(6, 6).WithRows({"Photo 2 L - green"}),
     SinglePhoto().Tried(6, 6).WithRows({"Photo 2 L - green"}), SinglePhoto().WithRows({"Photo 2 L - green"}),
     SinglePhoto().WithRows({"Photo 2 L - green"})}, // a script picture address is left out
    // Without a token the dialogue starts with the frob request, which is not guarded.
    {Site::GetFrob, "GetFrob", RunEndsWith("HttpError"), RunEndsWith("", 0).EndsUnreached(), RunEndsWith("HttpError"),
     // stat="ok" but no frob: the dialogue goes on, the token request fails quietly.
     Done().AfterDialogue().WithoutToken(), RunEndsWith("FlickrBadResponseError"),
     RunEndsWith("FlickrBadResponseError"), RunEndsWith("FlickrAuthError")},
    // Every error of the token request but an outage is swallowed: the run goes on unsigned.
    {Site::GetToken, "GetToken", Done().AfterDialogue().WithoutToken(),
     Done().AfterDialogue().WithoutToken().EndsUnreached().NotListed(), Done().AfterDialogue().WithoutToken(),
     Done().AfterDialogue(), // the half holds the whole token
     Done().AfterDialogue().WithoutToken(), Done().AfterDialogue().WithoutToken(),
     Done().AfterDialogue().WithoutToken()},
    // The photos are counted: whatever becomes of the groups' call, the report stands and the
    // end status says the pools could not be read; an outage is told as well.
    {Site::UserGroups, "UserGroups", Done().Tried(6, 6).PoolsUnread(), Done().TellsUnreached().PoolsUnread(),
     Done().Tried(2, 1), Done().Tried(6, 6).PoolsUnread(), Done().Tried(6, 6).PoolsUnread(),
     Done().Tried(6, 6).PoolsUnread(), Done().Tried(6, 6).PoolsUnread()},
};

// The sites whose replies carry something a hostile service can abuse.
const SiteCase HostileSites[] = {Sites[1], Sites[2], Sites[4], Sites[5]};

const Outcome& Expected(const SiteCase& site, Fault fault)
{
    switch (fault) {
    case Fault::Refused: return site.Outage;
    case Fault::Stall:
    case Fault::Trickle: return site.Stalled;
    case Fault::Truncated: return site.Truncated;
    case Fault::NonXml:
    case Fault::Binary:
    case Fault::RecordedNonXml: return site.NonXml;
    case Fault::Html: return site.Html ? *site.Html : site.NonXml;
    case Fault::Empty: return site.Empty;
    case Fault::ServiceFail: return site.ServiceFail;
    case Fault::Hostile: return site.Hostile;
    default: return site.Failing;
    }
}

void PrintTo(const SiteCase& site, std::ostream* out)
{
    *out << site.Name;
}

void PrintTo(Fault fault, std::ostream* out)
{
    *out << FaultName(fault);
}

// The token reply of the service for token; the user's full name is long enough that the first
// half of the reply still holds the whole token.
std::string TokenReply(const std::string& token)
{
    return standin::OkReply(
        "<auth>\n\t<token>" + token +
        "</token>\n\t<perms>read</perms>\n"
        "\t<user nsid=\"12345678@N00\" username=\"standin\" fullname=\"Stand-in User of the fault matrix\" />\n"
        "</auth>\n");
}

class FaultMatrix : public testing::TestWithParam<std::tuple<SiteCase, Fault>> {
protected:
    FaultMatrix()
    {
        WriteSmallReportTemplates(m_temp.Path);
        m_album->SetComments(2, {"GoldAward", "GoldAward"});
        m_album->SetComments(1, {"GoldAward"});
        standin::InstallAuth(*m_service, m_auth);
        standin::InstallAlbum(*m_service, m_album, m_auth);
        standin::InstallGroups(*m_service, m_poolGroups, m_auth);

        m_window.UserIdText = UserId;
        m_window.StartFromValue = 500;
        m_window.PhotosToCheckValue = 2;
        m_window.StartEnabled = true;
        UseOneGoldGroup(m_groups);
    }

    static std::string Method(Site site)
    {
        switch (site) {
        case Site::CheckToken: return "flickr.auth.checkToken";
        case Site::ListingPage1:
        case Site::ListingPage2: return "flickr.photos.search";
        case Site::Comments: return "flickr.photos.comments.getList";
        case Site::GetInfo: return "flickr.photos.getInfo";
        case Site::GetVideoSizes: return "flickr.photos.getSizes";
        case Site::GetFrob: return "flickr.auth.getFrob";
        case Site::GetToken: return "flickr.auth.getToken";
        case Site::UserGroups: return "flickr.people.getGroups";
        }
        return {};
    }

    std::string Id2() const { return m_album->Photo(2).Id; }

    // The listing's page of the run, newest first with its extras, as the album answers it.
    std::string ListingPage(int page) const
    {
        return m_album->SearchReply(standin::ParseQuery(
            std::string("user_id=") + UserId +
            "&sort=date-posted-desc&extras=date_upload,last_update,path_alias,url_sq&per_page=500&page=" +
            std::to_string(page)));
    }

    // The requests of the faulted call: its method, and for the listing its page, for the
    // photo queries photo 2.
    bool OfTheCall(Site site, const standin::StandInRequest& request) const
    {
        if (request.Params.Value("method") != Method(site))
            return false;
        switch (site) {
        case Site::ListingPage1: return !request.Params.Has("page");
        case Site::ListingPage2: return request.Params.Value("page") == "2";
        case Site::Comments:
        case Site::GetInfo:
        case Site::GetVideoSizes: return request.Params.Value("photo_id") == Id2();
        default: return true;
        }
    }

    // The normal reply of the faulted call, before the fault cuts it.
    std::string NormalReply(Site site) const
    {
        switch (site) {
        case Site::CheckToken: return TokenReply(m_signIns.Frob);
        case Site::ListingPage1: return ListingPage(1);
        case Site::ListingPage2: return ListingPage(2);
        case Site::Comments: return m_album->CommentsReply(Id2());
        case Site::GetInfo: return m_album->InfoReply(Id2());
        case Site::GetVideoSizes: return m_album->SizesReply(Id2());
        case Site::GetFrob: return standin::OkReply("<frob>72157600000100001-5a1b2c3d4e5f6a7b-1</frob>\n");
        case Site::GetToken: return TokenReply(m_auth->IssueToken());
        case Site::UserGroups:
            return m_poolGroups->UserGroupsReply(standin::ParseQuery(std::string("user_id=") + UserId));
        }
        return {};
    }

    // Answers the faulted call, and only it, with a 200 carrying body.
    void AnswerWith(Site site, const std::string& body)
    {
        const std::string method = Method(site);
        switch (site) {
        case Site::ListingPage1:
            // Page 1 carries no page parameter to tell it by.
            m_service->HandleMethod(method, [this, body](const standin::StandInRequest& request) {
                if (!request.Params.Has("page"))
                    return body;
                return ListingPage(std::stoi(request.Params.Value("page")));
            });
            break;
        case Site::ListingPage2: m_service->ScriptReply(method, "page", "2", body); break;
        case Site::Comments:
        case Site::GetInfo:
        case Site::GetVideoSizes: m_service->ScriptReply(method, "photo_id", Id2(), body); break;
        default: m_service->ScriptReply(method, body); break;
        }
    }

    // The first call of the site's method that is the faulted one.
    static int FirstCall(Site site) { return site == Site::ListingPage2 ? 2 : 1; }

    // Whether the run has come to the faulted call, where the outage begins.
    bool OutageDue(Site site)
    {
        const auto asked = [this](const std::string& method) {
            const auto requests = m_service.Requests();
            return std::any_of(requests.begin(), requests.end(),
                               [&](const auto& r) { return r.Params.Value("method") == method; });
        };
        switch (site) {
        case Site::CheckToken:
        case Site::GetFrob: return true;
        case Site::ListingPage1: return m_signIns.Saves > 0;
        case Site::ListingPage2: return m_window.Status == "Processing photos list page 1 / 2";
        case Site::Comments: return m_window.Status == "Processing photo 500 (1 / 2)";
        case Site::GetInfo: return asked("flickr.photos.comments.getList");
        case Site::GetVideoSizes: return asked("flickr.photos.getInfo");
        case Site::GetToken: return m_window.Messages.size() == 2;
        case Site::UserGroups: return m_window.Status == "Reading the pools of the linked groups";
        }
        return false;
    }

    void Arrange(Site site, Fault fault)
    {
        if (site == Site::GetFrob || site == Site::GetToken)
            m_signIns.Frob.clear();
        else
            m_signIns.Frob = m_auth->IssueToken();
        if (site == Site::GetInfo || site == Site::GetVideoSizes)
            m_window.PhotoAddressText = "https://www.flickr.com/photos/someone/" + Id2();
        if (site == Site::GetVideoSizes) {
            std::string video = m_album->InfoReply(Id2());
            const std::string server = std::string("server=\"") + standin::StandInAlbum::PictureServer + "\"";
            video.replace(video.find(server), server.size(), "server=\"0\"");
            m_service->ScriptReply("flickr.photos.getInfo", video);
        }

        const std::string method = Method(site);
        const int first = FirstCall(site);
        const auto everyAttempt = [&](const standin::StandInFault& what) {
            for (int attempt = 0; attempt < 6; ++attempt)
                m_service->InjectFault(method, first + attempt, what);
        };
        switch (fault) {
        case Fault::Refused: {
            const auto check = [this, site] {
                if (m_service.Up() && OutageDue(site))
                    m_service.GoDown();
            };
            m_window.OnShowStatus = check;
            m_window.OnPhotoCounted = check;
            m_signIns.OnSave = check;
            m_sleeps.OnWait = check; // the pause after a call: a video's sizes follow its information at once
            m_onDialogue = check;
            break;
        }
        case Fault::CloseBefore: everyAttempt(standin::StandInFault::CloseBefore()); break;
        case Fault::CloseMiddle: everyAttempt(standin::StandInFault::CloseMiddle()); break;
        case Fault::Status500: everyAttempt(standin::StandInFault::HttpStatus(500)); break;
        case Fault::Redirect302:
            everyAttempt(standin::StandInFault::RedirectTo(m_service.BaseUrl() + "services/rest/"));
            break;
        case Fault::Stall:
            m_limits.emplace();
            m_service->InjectFault(method, first, standin::StandInFault::Delay(faults::ShortLimits::StallMs));
            break;
        case Fault::Trickle:
            m_limits.emplace();
            m_service->InjectFault(method, first, standin::StandInFault::Trickle(faults::ShortLimits::TrickleMs));
            break;
        case Fault::Oversized:
            m_limits.emplace();
            everyAttempt(standin::StandInFault::Oversized(faults::ShortLimits::OversizedBytes));
            break;
        case Fault::Truncated: {
            const std::string half = faults::FirstHalf(NormalReply(site));
            TruncatedAsAssumed(site, half);
            AnswerWith(site, half);
            break;
        }
        case Fault::NonXml:
        case Fault::Binary:
        case Fault::Html:
        case Fault::RecordedNonXml: AnswerWith(site, m_replyBody); break;
        case Fault::Empty: AnswerWith(site, ""); break;
        case Fault::ServiceFail:
            AnswerWith(site, standin::StandInService::FailReply(100, "Invalid API Key (Key not found)"));
            break;
        case Fault::Hostile: AnswerWith(site, HostileReply(site)); break;
        }

        // The user grants access on the login page before confirming the second message.
        m_window.OnShowMessage = [this](const std::string& text) {
            if (text == SecondDialogueMessage) {
                try {
                    net::HttpGet(m_window.Opened.back() + "&confirm=1", "test");
                } catch (const base::Error&) {
                    // A frob the service never gave cannot be granted.
                }
            }
            if (m_onDialogue)
                m_onDialogue();
        };
    }

    // The normal reply of the call as a hostile service would send it.
    std::string HostileReply(Site site) const
    {
        switch (site) {
        case Site::ListingPage1: {
            // The title's markup comes raw, as no service should send it.
            std::string reply = ListingPage(1);
            const std::string title = "title=\"Photo 2\"";
            reply.replace(reply.find(title), title.size(), "title=\"<img src=x onerror=alert(1)>\"");
            const std::string picture = "url_sq=\"" + m_album->SizesOf(m_album->Photo(2))[0].Source + "\"";
            reply.replace(reply.find(picture), picture.size(), "url_sq=\"javascript:alert(1)\"");
            return reply;
        }
        case Site::ListingPage2: {
            std::string reply = ListingPage(2);
            const std::string total = "total=\"501\"";
            return reply.replace(reply.find(total), total.size(), "total=\"2147483647\"");
        }
        case Site::GetInfo:
            return standin::OkReply(
                "<photo id=\"" + Id2() +
                "\" secret=\"abc\" server=\"../../x\">\n\t<title><img src=x onerror=alert(1)></title>\n"
                "\t<urls>\n\t\t<url type=\"photopage\">javascript:alert(1)</url>\n\t</urls>\n</photo>\n");
        case Site::GetVideoSizes:
            return standin::OkReply("<sizes>\n\t<size label=\"Square\" source=\"javascript:alert(1)\" />\n"
                                    "\t<size label=\"Thumbnail\" source=\"https://x/t.jpg\" />\n</sizes>\n");
        default: return NormalReply(site);
        }
    }

    // The expectations of the truncated replies rest on where their half ends.
    void TruncatedAsAssumed(Site site, const std::string& half)
    {
        switch (site) {
        case Site::CheckToken:
        case Site::GetToken: ASSERT_NE(half.find("</token>"), std::string::npos) << half; break;
        case Site::ListingPage1:
        case Site::ListingPage2: ASSERT_EQ(half.find("</rsp>"), std::string::npos) << half; break;
        case Site::Comments:
            ASSERT_NE(half.find("photo_id=\"" + Id2() + "\""), std::string::npos) << half;
            ASSERT_EQ(half.find("</comment"), std::string::npos) << half;
            break;
        case Site::GetInfo:
            ASSERT_EQ(half.find("<title>"), std::string::npos) << half;
            ASSERT_NE(half.find(" server="), std::string::npos) << half;
            break;
        case Site::GetVideoSizes: ASSERT_NE(half.find("\"Thumbnail\""), std::string::npos) << half; break;
        case Site::GetFrob:
            ASSERT_NE(half.find("stat=\"ok\""), std::string::npos) << half;
            ASSERT_EQ(half.find("<frob>"), std::string::npos) << half;
            break;
        case Site::UserGroups: ASSERT_EQ(half.find("</groups>"), std::string::npos) << half; break;
        }
    }

    // The photo numbers whose comments were asked for, each once, in order; "" for an empty id.
    std::vector<std::string> ScannedPhotos() const
    {
        std::vector<std::string> scanned;
        for (const auto& request : m_service.Requests()) {
            if (request.Params.Value("method") != "flickr.photos.comments.getList")
                continue;
            const std::string id = request.Params.Value("photo_id");
            std::string number = id.empty() ? "" : "?";
            for (int n = 1; n <= m_album->PhotoCount(); ++n) {
                if (m_album->Photo(n).Id == id)
                    number = std::to_string(n);
            }
            if (std::find(scanned.begin(), scanned.end(), number) == scanned.end())
                scanned.push_back(number);
        }
        return scanned;
    }

    std::string Listing() const
    {
        for (const auto& request : m_service.Requests()) {
            if (request.Params.Value("method") == "flickr.photos.search")
                return request.Params.Has("auth_token") ? "signed" : "unsigned";
        }
        return "";
    }

    std::optional<faults::ShortLimits> m_limits;
    TempFolder m_temp;
    std::string m_dataFolder = m_temp.Folder();
    RecordedSleeps m_sleeps;
    faults::OutageService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth =
        std::make_shared<standin::StandInAuth>(StandInApiKey, StandInSharedSecret);
    std::shared_ptr<standin::StandInAlbum> m_album = std::make_shared<standin::StandInAlbum>(UserId, 501);
    std::shared_ptr<standin::StandInGroups> m_poolGroups = std::make_shared<standin::StandInGroups>(UserId);
    std::string m_replyBody; // the body of a 200 fault that is not a cut reply

    RecordingWindow m_window;
    base::Settings m_settings = StandInRunSettings(m_service.BaseUrl());
    groups::GroupTable m_groups;
    RecordingSignInStore m_signIns;
    std::function<void()> m_onDialogue;
    scan::ScanRun m_run{m_window, m_groups, m_settings, m_dataFolder, m_signIns};
};

TEST_P(FaultMatrix, Result)
{
    const auto& [site, fault] = GetParam();
    const Outcome& expected = Expected(site, fault);
    if (fault == Fault::NonXml)
        m_replyBody = OwnReply("photos.getInfo-nonxml-json.xml");
    if (fault == Fault::Binary)
        m_replyBody = standin::GzipOfBlanks(1 << 20);
    if (fault == Fault::Html)
        m_replyBody = ServiceUnavailablePage;
    if (fault == Fault::RecordedNonXml) {
        if (!HaveRecordedReplies())
            GTEST_SKIP() << "The recorded replies are not at " << RecordedReplies;
        m_replyBody = ReadReply(RecordedReplies / "photos.getInfo-nonxml-json.xml");
    }
    Arrange(site.Where, fault);
    if (HasFatalFailure())
        return;

    std::string errorClass, errorMessage;
    try {
        m_run.StartScan();
    } catch (const base::Error& error) {
        errorClass = ErrorClassName(error);
        errorMessage = error.Message;
    }

    const auto requests = m_service.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return OfTheCall(site.Where, r); }),
              expected.Attempts);
    EXPECT_EQ(m_sleeps.RetryWaits(), static_cast<size_t>(expected.RetryWaits));
    EXPECT_EQ(m_window.Status, expected.Status);
    EXPECT_EQ(errorClass, expected.Error) << errorMessage;
    EXPECT_EQ(Listing(), expected.Listing);
    EXPECT_EQ(ScannedPhotos(), expected.Scanned);
    EXPECT_EQ(m_window.Messages.size(), expected.Messages);
    EXPECT_EQ(m_signIns.Saves > 0, expected.Saved);

    const auto page = m_temp.Path / "html" / "results.html";
    ASSERT_EQ(std::filesystem::exists(page), expected.Report.has_value());
    if (expected.Report) {
        const std::string written = ReadWholeFile(page);
        EXPECT_EQ(faults::ReportRows(written), *expected.Report);
        EXPECT_EQ(m_window.Opened.back(), "file://" + page.string());
        EXPECT_EQ(written.find("Photos that could not be read: " + std::to_string(expected.Unread) + "<br>") !=
                      std::string::npos,
                  expected.Unread > 0);
        for (const char* live : {"<img src=x", "javascript:"}) {
            EXPECT_EQ(written.find(live), std::string::npos) << written;
        }
    }
    for (const std::string& opened : m_window.Opened) {
        EXPECT_TRUE(expected.Report || opened.find("results.html") == std::string::npos) << opened;
    }

    // Whatever happened, the window is idle again.
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_EQ(m_window.ExportEnabled, expected.Export);

    // The error box shows where the request went, never what it carried.
    for (const char* secret : {"api_key", "auth_token", "api_sig", "method=", "services/rest/?"}) {
        EXPECT_EQ(errorMessage.find(secret), std::string::npos) << errorMessage;
    }
    if (errorClass == "HttpError") {
        EXPECT_NE(errorMessage.find("127.0.0.1:"), std::string::npos) << errorMessage;
    }
    if (errorClass == "FlickrBadResponseError") {
        EXPECT_EQ(errorMessage, "Unrecognised REST response status\r\n" + m_replyBody);
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<SiteCase, Fault>>& info)
{
    return std::string(std::get<0>(info.param).Name) + "_" + FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Site, FaultMatrix,
                         testing::Combine(testing::ValuesIn(Sites),
                                          testing::Values(Fault::Refused, Fault::CloseBefore, Fault::CloseMiddle,
                                                          Fault::Status500, Fault::Redirect302, Fault::Stall,
                                                          Fault::Trickle, Fault::Oversized, Fault::Truncated,
                                                          Fault::NonXml, Fault::Binary, Fault::Html, Fault::Empty,
                                                          Fault::ServiceFail)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Recorded, FaultMatrix,
                         testing::Combine(testing::ValuesIn(Sites), testing::Values(Fault::RecordedNonXml)), CaseName);

INSTANTIATE_TEST_SUITE_P(HostileReplies, FaultMatrix,
                         testing::Combine(testing::ValuesIn(HostileSites), testing::Values(Fault::Hostile)), CaseName);

} // namespace
