/*
 * Builds the results page from the run's tables, saves it and opens it. WriteAndOpenReport
 * collects the photo rows, then the totals, changes and charts, in one list of lines, while AddRow
 * counts what the filters leave out. The header goes in front only at the end, because the
 * coverage text placed with it needs those counts. The page is saved after everything else has
 * succeeded, so an abandoned report or an unreadable template leaves the earlier page alone.
 */
#include "scan/ResultsReport.h"

#include <algorithm>

#include "base/StringList.h"
#include "base/Translation.h"
#include "scan/CoverageBlock.h"
#include "scan/ReportChanges.h"
#include "scan/ReportFile.h"
#include "scan/ReportLines.h"
#include "scan/ReportTemplate.h"
#include "scan/ReportTexts.h"
#include "scan/RunProgress.h"

namespace scan {

namespace {

// Looks at the counts before the filters do, so a photo whose lines are all hidden still reaches
// AddRow and is counted there. An entry with no PhotoId gets no row.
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

std::string ChangeMarkOf(const ReportSources& sources, const PhotoEntry& photo, int group)
{
    // No change found gives an empty mark, which adds nothing to the group line.
    const store::StarChange* change = sources.Changes.StarChangeOf(photo.PhotoId, sources.Groups[group].Name);
    return change ? StarChangeMark(*change) : std::string();
}

// A photo whose every line the filters hide gets no row.
void AddRow(base::StringList& reportLines, const ReportSources& sources, const PhotoEntry& photo,
            HiddenByFilters& hidden)
{
    // Lets the window handle its events between rows; closing it sets Abandoned, which
    // WriteAndOpenReport looks at after the row.
    sources.Window.ProcessPendingEvents();
    std::vector<std::string> groupLines;
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        const uint16_t count = CountOf(photo, j);
        if (count == 0)
            continue;
        const StatusIcon icon = StatusIconFor(sources.Groups[j], count);
        // A hidden line is counted under its star. The stars count from 1, so Passed goes to
        // Lines[0].
        if (sources.Window.IsStarShown(icon.Status))
            groupLines.push_back(GroupLine(sources.Groups[j], count, icon.File, ChangeMarkOf(sources, photo, j)));
        else
            ++hidden.Lines[static_cast<size_t>(icon.Status) - 1];
    }
    // The caller sends only photos with a count above 0, so no line left means the filters hid
    // them all.
    if (groupLines.empty()) {
        ++hidden.Photos;
        return;
    }
    reportLines.Add(RowOpening(photo.Details.PageAddress, photo.Details.PictureAddress, photo.Details.Title));
    for (std::string& line : groupLines)
        reportLines.Add(std::move(line));
    reportLines.Add("        <br>");
    reportLines.Add(RowClosing);
}

// Puts the header above the rows and totals and the footer below them, with their placeholders
// filled. Templates that place no coverage, as older ones, get it as the first row.
void PutTemplatesAround(base::StringList& reportLines, const base::StringList& header, const base::StringList& footer,
                        const ReportSources& sources, int32_t photosInReport, const HiddenByFilters& hidden)
{
    const std::vector<std::string> coverage = CoverageLines(sources.Coverage, photosInReport, hidden);
    TemplateTexts texts = PageTexts(sources.Window);
    std::string block;
    for (const std::string& line : coverage)
        block += (block.empty() ? "" : "\r\n") + line;
    texts.emplace("coverage", std::move(block));

    std::vector<std::string> top;
    // Filled line by line, so a placeholder in the header must stand whole on one line; the footer
    // is filled as one text.
    for (const std::string& line : header.Lines)
        top.push_back(FillTemplate(line, texts));
    if (!Places(header.Text(), "coverage") && !Places(footer.Text(), "coverage"))
        top.push_back(CoverageRow(coverage));
    reportLines.Lines.insert(reportLines.Lines.begin(), top.begin(), top.end());
    reportLines.Add(FillTemplate(footer.Text(), texts));
}

} // namespace

bool WriteAndOpenReport(const ReportSources& sources)
{
    const std::string htmlFolder = sources.DataFolder + "html/";
    base::StringList header;
    header.LoadFromFile(htmlFolder + "header.html");
    base::StringList reportLines; // the rows and the totals; the page's top goes above them at the end
    HiddenByFilters hidden;

    // "All" (0) or fewer than the run read: lowered before an Export, it leaves the later photos out.
    const int asked = sources.Window.PhotosToCheck();
    // With 250 photos in the table, asked 100 gives 100, while 0 or 300 gives all 250.
    const int photoCount = asked > 0 ? std::min(asked, sources.Photos.Size()) : sources.Photos.Size();
    for (int i = 1; i <= photoCount; ++i) {
        sources.Window.ShowStatus(base::_("Preparing results page") + " (" + std::to_string(i) + " / " +
                                  std::to_string(photoCount) + ")");
        sources.Window.ShowProgress(i, photoCount, ProgressText(i, photoCount));
        const PhotoEntry& photo = sources.Photos[i];
        if (HasAwards(photo, sources.Groups.GroupCount()))
            AddRow(reportLines, sources, photo, hidden);
        // Leaves before anything is written, so the earlier results.html stays.
        if (sources.Abandoned)
            return false;
    }

    // Ends the table that the header template must have opened: no line here writes its opening
    // tags.
    reportLines.Add("  </tbody>\r\n</table>");
    reportLines.Add("<br>");
    reportLines.Add("<br>");
    reportLines.Add("<p>");
    // PhotosScanned includes the unread photos, so 40 scanned with 3 unread and 100 asked for
    // passes on 37 and 100.
    if (sources.Coverage.Stopped)
        reportLines.Add(
            StoppedText(sources.Coverage.PhotosScanned - sources.UnreadPhotos, sources.Coverage.PhotosAsked) + "<br>");
    if (sources.UnreadPhotos > 0)
        reportLines.Add(base::_("Photos that could not be read:") + " " + std::to_string(sources.UnreadPhotos) +
                        "<br>");
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        if (sources.Groups[j].AwardCount > 0)
            reportLines.Add(SummaryLine(sources.Groups[j]));
    }
    reportLines.Add("</p>");
    AddChangedElsewhere(reportLines, sources.Groups, sources.Changes);
    AddAwardsPerWeekCharts(reportLines, sources.Groups, sources.Changes);

    base::StringList footer;
    footer.LoadFromFile(htmlFolder + "footer.html");
    // The smaller number holds: after 250 scanned photos, a window now asking for 100 puts 100 in
    // the coverage.
    PutTemplatesAround(reportLines, header, footer, sources, std::min(sources.Coverage.PhotosScanned, photoCount),
                       hidden);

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
        // A plain char may be signed, and a byte such as 0xC3 would then be negative and index
        // outside Hex. As unsigned it splits into C and 3, written %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (plain)
            address += c;
        else
            address += {'%', Hex[byte >> 4], Hex[byte & 0x0F]};
    }
    return address;
}

} // namespace scan
