#include "scan/ResultsReport.h"

#include <algorithm>

#include "base/StringList.h"
#include "base/Translation.h"
#include "scan/ReportFile.h"
#include "scan/ReportLines.h"
#include "scan/RunProgress.h"

namespace scan {

namespace {

bool HasAwards(const PhotoEntry& photo, int groupCount)
{
    if (photo.PhotoId.empty())
        return false;
    for (int j = 1; j <= groupCount; ++j) {
        if (CountOf(photo, j) > 0)
            return true;
    }
    return false;
}

void AddRow(base::StringList& reportLines, const ReportSources& sources, const PhotoEntry& photo)
{
    sources.Window.ProcessPendingEvents();
    reportLines.Add(RowOpening(photo.Details.PageAddress, photo.Details.PictureAddress, photo.Details.Title));
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        const uint16_t count = CountOf(photo, j);
        if (count == 0)
            continue;
        const StatusIcon icon = StatusIconFor(sources.Groups[j], count);
        if (sources.Window.IsStarShown(icon.Status))
            reportLines.Add(GroupLine(sources.Groups[j], count, icon.File));
    }
    reportLines.Add("        <br>");
    reportLines.Add(RowClosing);
}

} // namespace

bool WriteAndOpenReport(const ReportSources& sources)
{
    const std::string htmlFolder = sources.DataFolder + "html/";
    base::StringList reportLines;
    reportLines.LoadFromFile(htmlFolder + "header.html");

    const int photoCount = std::min(sources.Window.PhotosToCheck(), PhotoTable::MaxPhotos);
    for (int i = 1; i <= photoCount; ++i) {
        sources.Window.ShowStatus(base::_("Preparing results page") + " (" + std::to_string(i) + " / " +
                                  std::to_string(photoCount) + ")");
        sources.Window.ShowProgress(i, photoCount, ProgressText(i, photoCount));
        const PhotoEntry& photo = sources.Photos[i];
        if (HasAwards(photo, sources.Groups.GroupCount()))
            AddRow(reportLines, sources, photo);
        if (sources.Abandoned)
            return false;
    }

    reportLines.Add("  </tbody>\r\n</table>");
    reportLines.Add("<br>");
    reportLines.Add("<br>");
    reportLines.Add("<p>");
    if (sources.Stopped)
        reportLines.Add(StoppedText(sources.PhotosRead, sources.PhotosAsked) + "<br>");
    if (sources.UnreadPhotos > 0)
        reportLines.Add(base::_("Photos that could not be read:") + " " + std::to_string(sources.UnreadPhotos) +
                        "<br>");
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        if (sources.Groups[j].AwardCount > 0)
            reportLines.Add(SummaryLine(sources.Groups[j]));
    }
    reportLines.Add("</p>");

    base::StringList footer;
    footer.LoadFromFile(htmlFolder + "footer.html");
    reportLines.Add(footer.Text());

    const std::string page = htmlFolder + "results.html";
    SaveLinesReplacing(reportLines, page);
    sources.Window.OpenAddress(FileAddress(page));
    return true;
}

std::string FileAddress(const std::string& path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = path.starts_with("/") ? "file://" : "file:///";
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        const auto byte = static_cast<unsigned char>(c);
        if (plain)
            address += c;
        else
            address += {'%', Hex[byte >> 4], Hex[byte & 0x0F]};
    }
    return address;
}

} // namespace scan
