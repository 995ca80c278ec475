#include "scan/ScanRun.h"

#include "flickr/Auth.h"
#include "flickr/AuthDialog.h"
#include "rtl/Translation.h"
#include "scan/AlbumListing.h"
#include "scan/QuotedValue.h"
#include "scan/ResultsReport.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {

constexpr const char* MissingKeyMessage =
    "Quillmark needs the application key and shared secret it was given by Flickr.\r\n"
    "Set the environment variables QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET, then start Quillmark again.";

constexpr uint8_t FlickrService = 0;

// Sets flag for the lifetime of the guard, so a handler reached through the window's events
// can tell that the work is under way.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& Flag;
};

std::string PhotoIdOfAddress(const std::string& address)
{
    const size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

} // namespace

TScanRun::TScanRun(rtl::TWindowOperations& window, groups::TGroupTable& groups, const rtl::TSettings& settings,
                   const std::string& dataFolder, std::string& authToken, std::function<void()> saveUserSettings)
    : Window(window), Groups(groups), Settings(settings), DataFolder(dataFolder), AuthToken(authToken),
      SaveUserSettings(std::move(saveUserSettings))
{
}

TScanRun::~TScanRun() = default;

void TScanRun::BTStopClick()
{
    StopRequested = true;
}

bool TScanRun::CanRun() const
{
    if (!Window.Edit2Text().empty())
        return true;
    const std::string userId = Window.Edit1Text();
    return userId != "00000000@N00" && userId.find("@N") != std::string::npos;
}

void TScanRun::BTStartClick()
{
    if (Running || ReportBusy || !CanRun())
        return;
    if (Settings.ApiKey.empty() || Settings.SharedSecret.empty()) {
        Window.ShowMessage(rtl::_(MissingKeyMessage));
        return;
    }

    TFlagGuard running(Running);
    Window.SetStartEnabled(false);
    Window.SetStopEnabled(true);
    StopRequested = false;
    Window.SetStatusText(rtl::_("Contacting the server..."));

    bool completed = false;
    try {
        completed = Run();
    } catch (...) {
        Window.SetStopEnabled(false);
        Window.SetStartEnabled(true);
        throw;
    }
    Window.SetStopEnabled(false);
    if (completed) {
        Window.SetExportEnabled(true);
        Window.SetStatusText(rtl::_("Done"));
    }
    Window.SetStartEnabled(true);
}

bool TScanRun::Run()
{
    FlickrClient = std::make_unique<flickr::TFlickrEx>(Settings.ApiKey, Settings.SharedSecret, FlickrService,
                                                       flickr::TServiceTable(Settings.ServiceBaseUrl));
    Authorise();

    const std::string photoAddress = Window.Edit2Text();
    if (!photoAddress.empty())
        PhotoIds = {PhotoIdOfAddress(photoAddress)};
    else if (!ListAlbum())
        return false;

    ResetCounters();
    ScanPhotos();
    WriteResultsReport();
    PhotoIds.clear();
    return true;
}

void TScanRun::Authorise()
{
    if (Window.Edit2Text().empty() && AuthToken.empty())
        AuthToken = flickr::ObtainAuthToken(*FlickrClient, Window);
    if (!AuthToken.empty()) {
        FlickrClient->Auth().CheckToken(AuthToken);
        FlickrClient->SetSigned(true);
        SaveUserSettings();
    } else {
        FlickrClient->SetSigned(false);
    }
}

bool TScanRun::ListAlbum()
{
    rtl::TStringList& buffer = Window.LineBuffer();
    const std::string userId = Window.Edit1Text();
    FetchListPage(FlickrClient->Photos(), userId, 1, SearchPaging, RetryCount, buffer);
    FPhotoTotal = ReadPhotoTotal(buffer);
    FPageCount = ExtractQuotedInt(buffer.Empty() ? std::string() : buffer[0], " pages=");
    Window.SetLabel1Caption(std::to_string(FPhotoTotal));
    if (FPhotoTotal == 0) {
        Window.SetStatusText(rtl::_("ERROR: NO PHOTO!"));
        return false;
    }

    PhotoIds.clear();
    for (int page = 1;;) {
        Window.SetStatusText(rtl::_("Processing photos list page") + " " + std::to_string(page) + " / " +
                             std::to_string(FPageCount));
        TakePhotoIds(buffer, PhotoIds);
        ++page;
        if (page > FPageCount) {
            Window.ProcessMessages();
            return true;
        }
        FetchListPage(FlickrClient->Photos(), userId, static_cast<uint16_t>(page), SearchPaging, RetryCount, buffer);
        Window.ProcessMessages();
        if (StopRequested) {
            Window.SetStatusText(rtl::_("Process stopped"));
            return false;
        }
    }
}

void TScanRun::ResetCounters()
{
    Matcher.AwardTotal = 0;
    FCommentTotal = 0;
    Matcher.PhotoIndex = 0;
    Groups.ResetRunCounters();
    Photos.Reset(Groups.GroupCount);
}

void TScanRun::ScanPhotos()
{
    const int count = static_cast<int>(PhotoIds.size());
    if (count == 0)
        return;
    // A spin edit still being typed in can read outside 1..500; fitted here, since a start
    // below 1 would index past the listing and more than 500 photos past the photo table.
    int startFrom = Window.StartFromValue();
    if (startFrom < 1) {
        Window.SetStartFromValue(1);
        startFrom = 1;
    }
    if (startFrom > count) {
        Window.SetStartFromValue(count);
        startFrom = count;
    }
    int photosToCheck = Window.NPhotoValue();
    if (photosToCheck > TPhotoTable::MaxPhotos) {
        photosToCheck = TPhotoTable::MaxPhotos;
        Window.SetNPhotoValue(photosToCheck);
    }
    if (photosToCheck > count - startFrom + 1) {
        photosToCheck = count - startFrom + 1;
        Window.SetNPhotoValue(photosToCheck);
    }

    // The listing is oldest first: "Start from" counts from the newest photo towards older ones.
    for (int t = 1; t <= photosToCheck; ++t) {
        ScanPhoto(count, count - startFrom - t + 1);
        if (StopRequested) {
            Window.SetStatusText(rtl::_("Process stopped"));
            Window.SetStopEnabled(false);
            return;
        }
    }
}

void TScanRun::ScanPhoto(int photoCount, int position)
{
    const int fromNewest = photoCount - position;
    Window.SetStatusText(rtl::_("Processing photo") + " " + std::to_string(fromNewest) + " (" +
                         std::to_string(fromNewest - Window.StartFromValue() + 1) + " / " +
                         std::to_string(Window.NPhotoValue()) + ")");
    const std::string& photoId = PhotoIds[static_cast<size_t>(position)];
    flickr::TComments& comments = FlickrClient->Photos().Comments();
    std::string response = RetriedCall(RetryCount, [&] { return comments.GetList(photoId); });

    ++Matcher.PhotoIndex;
    Photos[Matcher.PhotoIndex].PhotoId = ExtractQuotedText(response, " photo_id=");

    CommentsText.Assign(std::move(response));
    for (CurrentComment = CommentsText.NextCommentChunk(); !CurrentComment.empty();
         CurrentComment = CommentsText.NextCommentChunk()) {
        ++FCommentTotal;
        Matcher.MatchComment(CurrentComment);
        Window.ProcessMessages();
    }
    Window.SetLabel3Caption(std::to_string(FCommentTotal));
    Window.SetLabel4Caption(std::to_string(Matcher.AwardTotal));
    Window.ProcessMessages();
}

void TScanRun::WriteResultsReport()
{
    TFlagGuard busy(ReportBusy);
    scan::WriteResultsReport({Window, Groups, Photos, DataFolder, FlickrClient->Photos(), RetryCount});
}

void TScanRun::BTExportClick()
{
    if (ReportBusy || !FlickrClient)
        return;
    WriteResultsReport();
    Window.SetStatusText(rtl::_("Export terminated"));
}

} // namespace scan
