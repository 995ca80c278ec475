#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flickr/Flickr.h"
#include "flickr/Photos.h"
#include "groups/GroupData.h"
#include "rtl/Settings.h"
#include "rtl/WindowOperations.h"
#include "scan/AwardMatcher.h"
#include "scan/CommentsText.h"
#include "scan/FotoData.h"

namespace scan {

// What Start, Stop and Export do: the scan of an album or of one photo, and its report.
// Everything runs on the window's thread; the window handles its events only where the run
// lets it, and that is where Stop and Export can reach the run.
class TScanRun {
public:
    // window, groups, settings, dataFolder and authToken belong to the window and outlive the run;
    // dataFolder ends with "/". saveUserSettings writes the user id and authToken to User.dat.
    TScanRun(rtl::TWindowOperations& window, groups::TGroupTable& groups, const rtl::TSettings& settings,
             const std::string& dataFolder, std::string& authToken, std::function<void()> saveUserSettings);
    ~TScanRun();
    TScanRun(const TScanRun&) = delete;
    TScanRun& operator=(const TScanRun&) = delete;

    // The scan run. Does nothing while a report is being built.
    void BTStartClick();
    // Rebuilds the report from the last run's counters. Does nothing while a report is being
    // built or before a run has made a client.
    void BTExportClick();
    // Asks the run to stop at its next check.
    void BTStopClick();

    // The counters of the last run.
    const TPhotoTable& PhotoTable() const { return Photos; }
    int32_t PhotoTotal() const { return FPhotoTotal; }
    int32_t PageCount() const { return FPageCount; }
    int32_t CommentTotal() const { return FCommentTotal; }
    int32_t AwardTotal() const { return Matcher.AwardTotal; }

private:
    bool CanRun() const;
    // The run from its client on; false when it ends before its report.
    bool Run();
    void Authorise();
    bool ListAlbum();
    void ResetCounters();
    void ScanPhotos();
    void ScanPhoto(int photoCount, int position);
    void WriteResultsReport();

    rtl::TWindowOperations& Window;
    groups::TGroupTable& Groups;
    const rtl::TSettings& Settings;
    const std::string& DataFolder;
    std::string& AuthToken;
    std::function<void()> SaveUserSettings;

    std::unique_ptr<flickr::TFlickrEx> FlickrClient;
    std::vector<std::string> PhotoIds;
    int32_t FPhotoTotal = 0;
    int32_t FPageCount = 0;
    int32_t FCommentTotal = 0;
    bool StopRequested = false;
    uint8_t RetryCount = 0;
    flickr::TXtraParams SearchPaging;
    TPhotoTable Photos;
    TAwardMatcher Matcher{Groups, Photos, Window};
    TCommentsText CommentsText;
    std::string CurrentComment;

    bool Running = false;
    bool ReportBusy = false;
};

} // namespace scan
