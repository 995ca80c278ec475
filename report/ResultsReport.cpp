#include "report/ResultsReport.h"

#include <algorithm>

#include "base/StringList.h"
#include "base/Trim.h"
#include "base/Translation.h"
#include "report/CoverageBlock.h"
#include "report/ProgressWords.h"
#include "report/ReportChanges.h"
#include "report/ReportFile.h"
#include "report/ReportLines.h"
#include "report/ReportTemplate.h"
#include "report/ReportTexts.h"

namespace report {

namespace {

bool HasAwards(const awards::PhotoEntry& photo, int groupCount)
{
    if (photo.PhotoId.empty())
        return false;
    for (int j = 1; j <= groupCount; ++j) {
        if (awards::CountOf(photo, j) > 0)
            return true;
    }
    return false;
}

// The mark with the anchor of the first change.
std::string FirstChangeMark(const std::string& mark)
{
    const std::string plain = "class=\"change\"";
    std::string anchored = mark;
    if (const size_t at = anchored.find(plain); at != std::string::npos)
        anchored.insert(at + plain.size(), " id=\"" + std::string(FirstChangeAnchor) + "\"");
    return anchored;
}

std::string ChangeMarkOf(const ReportSources& sources, const awards::PhotoEntry& photo, int group)
{
    const store::StarChange* change = sources.Changes.StarChangeOf(photo.PhotoId, sources.Groups[group].Name);
    return change ? StarChangeMark(*change) : std::string();
}

std::string PoolMarkOf(const ReportSources& sources, const awards::PhotoEntry& photo, int group)
{
    if (!sources.Pools)
        return {};
    const auto note = sources.Pools->Notes.find({photo.PhotoId, sources.Groups[group].Name});
    return note == sources.Pools->Notes.end() ? std::string() : PoolNoteMark(note->second);
}

// Who gave the photo's counted awards of the group: each member once, in the order counted, with
// their number of awards when more than one.
std::string GivenBy(const awards::PhotoTable& photos, const awards::PhotoEntry& photo, int group)
{
    std::vector<std::pair<uint32_t, int>> members;
    for (const awards::CountedAward& award : photo.Awards) {
        if (award.Group != group || award.Member == 0)
            continue;
        const auto member = std::find_if(members.begin(), members.end(),
                                         [&award](const auto& counted) { return counted.first == award.Member; });
        if (member == members.end())
            members.emplace_back(award.Member, 1);
        else
            ++member->second;
    }
    std::string text = base::_("Given by:");
    for (size_t i = 0; i < members.size(); ++i) {
        text += (i == 0 ? " " : ", ") + photos.MemberName(members[i].first);
        if (members[i].second > 1)
            text += " (" + std::to_string(members[i].second) + ")";
    }
    return text;
}

// A photo whose every line the filters hide gets no row. The first changed line shown carries the
// anchor the lines above the rows link to.
void AddRow(ReportRows& rows, const ReportSources& sources, const awards::PhotoEntry& photo, HiddenByFilters& hidden,
            RowFindings& findings)
{
    std::vector<std::string> groupLines;
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        const int32_t count = awards::CountOf(photo, j);
        if (count == 0)
            continue;
        const StatusIcon icon = StatusIconFor(sources.Groups[j], count);
        if (sources.Window.IsStarShown(icon.Status)) {
            std::string mark = ChangeMarkOf(sources, photo, j);
            if (!mark.empty() && findings.ChangedLines++ == 0)
                mark = FirstChangeMark(mark);
            groupLines.push_back(
                GroupLine(sources.Groups[j], count, icon.File, mark + PoolMarkOf(sources, photo, j),
                          sources.Groups.RulesInUse() ? GivenBy(sources.Photos, photo, j) : std::string()));
        } else
            ++hidden.Lines[static_cast<size_t>(icon.Status) - 1];
    }
    if (groupLines.empty()) {
        ++hidden.Photos;
        return;
    }
    rows.Add(RowOpening(photo.Details.PageAddress, photo.Details.PictureAddress, photo.Details.Title));
    for (const std::string& line : groupLines)
        rows.Add(line);
    rows.Add("        <br>");
    rows.Add(RowClosing);
}

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\r\n") + line;
    return joined;
}

bool IsOnlyReadyPlace(std::string_view line)
{
    return base::Trim(line) == "{{ready}}";
}

// The ready block as a row of the table, for a template that does not place it.
std::string ReadyRow(const std::vector<std::string>& lines)
{
    return "    <tr class=\"ready\">\r\n      <td colspan=\"2\">\r\n" + JoinedLines(lines) +
           "\r\n      </td>\r\n    </tr>";
}

// Writes the page: the header above the rows, then the rows and the lines below them, then the
// footer, with their placeholders filled. Templates that place no coverage, as older ones, get it
// as the first row.
void WritePage(const std::string& path, const base::StringList& header, ReportRows& rows,
               const base::StringList& belowRows, const base::StringList& footer, const ReportSources& sources,
               const ReportCoverage& covered, int32_t photosInReport, const HiddenByFilters& hidden,
               const RowFindings& findings)
{
    const std::vector<std::string> coverage = CoverageLines(covered, photosInReport, hidden, findings);
    TemplateTexts texts = PageTexts(sources.Window);
    texts.emplace("coverage", JoinedLines(coverage));
    const std::vector<std::string> ready = ReadyBlock(sources.Pools ? sources.Pools->Ready : std::vector<ReadyGroup>());
    texts.emplace("ready", JoinedLines(ready));

    // The report is an ordinary page, readable by all.
    base::ReplacingFile page(path, 0644);
    const auto writeLine = [&page](std::string_view line) {
        page.Write(line);
        page.Write("\r\n");
    };
    for (const std::string& line : header.Lines) {
        // So that a page without links is as it was before there were any.
        if (ready.empty() && IsOnlyReadyPlace(line))
            continue;
        writeLine(FillTemplate(line, texts));
    }
    if (!Places(header.Text(), "coverage") && !Places(footer.Text(), "coverage"))
        writeLine(CoverageRow(coverage));
    if (!ready.empty() && !Places(header.Text(), "ready") && !Places(footer.Text(), "ready"))
        writeLine(ReadyRow(ready));
    rows.CopyTo(page);
    for (const std::string& line : belowRows.Lines)
        writeLine(line);
    writeLine(FillTemplate(footer.Text(), texts));
    page.Commit();
}

} // namespace

bool WriteAndOpenReport(const ReportSources& sources)
{
    const std::string htmlFolder = sources.DataFolder + "html/";
    base::StringList header;
    header.LoadFromFile(htmlFolder + "header.html");
    ReportRows rows;              // the page's top goes above them once they are made
    base::StringList reportLines; // below the rows: the totals, the changes elsewhere, the charts
    HiddenByFilters hidden;
    RowFindings findings;

    // "All" (0) or fewer than the run read: lowered before an Export, it leaves the later photos out.
    const int asked = sources.Window.PhotosToCheck();
    const int photoCount = asked > 0 ? std::min(asked, sources.Photos.Size()) : sources.Photos.Size();
    for (int i = 1; i <= photoCount; ++i) {
        sources.Window.ShowStatus(base::_("Preparing results page") + " (" + std::to_string(i) + " / " +
                                  std::to_string(photoCount) + ")");
        sources.Window.ShowProgress(i, photoCount, ProgressText(i, photoCount));
        const awards::PhotoEntry& photo = sources.Photos[i];
        if (HasAwards(photo, sources.Groups.GroupCount()))
            AddRow(rows, sources, photo, hidden, findings);
        else if (!photo.PhotoId.empty() && i <= sources.Coverage.PhotosScanned)
            ++findings.PhotosWithoutAwards;
        if (sources.Abandoned)
            return false;
    }

    reportLines.Add("  </tbody>\r\n</table>");
    reportLines.Add("<br>");
    reportLines.Add("<br>");
    reportLines.Add("<p>");
    ReportCoverage coverage = sources.Coverage;
    coverage.Stopped = coverage.Stopped || sources.StopRequested;
    if (coverage.Stopped)
        reportLines.Add(StoppedText(coverage.PhotosScanned - sources.UnreadPhotos, coverage.PhotosAsked) + "<br>");
    if (sources.UnreadPhotos > 0)
        reportLines.Add(base::_("Photos that could not be read:") + " " + std::to_string(sources.UnreadPhotos) +
                        "<br>");
    for (int j = 1; j <= sources.Groups.GroupCount(); ++j) {
        if (sources.Counts[j].AwardCount > 0)
            reportLines.Add(SummaryLine(sources.Groups[j], sources.Counts[j]));
    }
    reportLines.Add("</p>");
    AddChangedElsewhere(reportLines, sources.Groups, sources.Changes);
    AddAwardsPerWeekCharts(reportLines, sources.Groups, sources.Counts, sources.Changes);

    base::StringList footer;
    footer.LoadFromFile(htmlFolder + "footer.html");
    const std::string page = htmlFolder + "results.html";
    WritePage(page, header, rows, reportLines, footer, sources, coverage, std::min(coverage.PhotosScanned, photoCount),
              hidden, findings);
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

} // namespace report
