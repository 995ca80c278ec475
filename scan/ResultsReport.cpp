#include "scan/ResultsReport.h"

#include <algorithm>

#include "rtl/StringList.h"
#include "rtl/Translation.h"
#include "scan/PhotoDetails.h"
#include "scan/ReportFile.h"
#include "scan/ReportLines.h"

namespace scan {

namespace {

bool HasAwards(const TFotoData& photo, int groupCount)
{
    if (photo.PhotoId.empty())
        return false;
    for (int j = 1; j <= groupCount; ++j) {
        if (CountOf(photo, j) > 0)
            return true;
    }
    return false;
}

void AddRow(rtl::TStringList& reportLines, const TReportSources& sources, const TFotoData& photo)
{
    const TPhotoTitleAndPage titleAndPage = FetchPhotoTitleAndPage(sources.PhotosApi, photo.PhotoId, sources.RetryCount);
    sources.Window.ProcessMessages();
    const std::string picture = FetchThumbnailAddress(sources.PhotosApi, photo.PhotoId, sources.RetryCount);
    sources.Window.ProcessMessages();

    reportLines.Add(RowOpening(titleAndPage.PageAddress, picture, titleAndPage.Title));
    for (int j = 1; j <= sources.Groups.GroupCount; ++j) {
        const uint16_t count = CountOf(photo, j);
        if (count == 0)
            continue;
        const TIcon icon = IconFor(sources.Groups[j], count);
        if (sources.Window.FilterChecked(icon.Filter))
            reportLines.Add(GroupLine(sources.Groups[j], count, icon.File));
    }
    reportLines.Add("        <br>");
    reportLines.Add(RowClosing);
}

} // namespace

void WriteResultsReport(const TReportSources& sources)
{
    const std::string htmlFolder = sources.DataFolder + "html/";
    rtl::TStringList reportLines;
    reportLines.LoadFromFile(htmlFolder + "header.html");

    const int photoCount = std::min(sources.Window.NPhotoValue(), TPhotoTable::MaxPhotos);
    for (int i = 1; i <= photoCount; ++i) {
        sources.Window.SetStatusText(rtl::_("Preparing results page") + " (" + std::to_string(i) + " / " +
                                     std::to_string(photoCount) + ")");
        const TFotoData& photo = sources.Photos[i];
        if (HasAwards(photo, sources.Groups.GroupCount))
            AddRow(reportLines, sources, photo);
    }

    reportLines.Add("  </tbody>\r\n</table>");
    reportLines.Add("<br>");
    reportLines.Add("<br>");
    reportLines.Add("<p>");
    for (int j = 1; j <= sources.Groups.GroupCount; ++j) {
        if (sources.Groups[j].AwardCount > 0)
            reportLines.Add(SummaryLine(sources.Groups[j]));
    }
    reportLines.Add("</p>");

    rtl::TStringList footer;
    footer.LoadFromFile(htmlFolder + "footer.html");
    reportLines.Add(footer.Text());

    const std::string page = htmlFolder + "results.html";
    SaveLinesReplacing(reportLines, page);
    sources.Window.OpenAddress(FileAddress(page));
}

std::string FileAddress(const std::string& path)
{
    return (path.starts_with("/") ? "file://" : "file:///") + path;
}

} // namespace scan
