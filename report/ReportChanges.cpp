/*
 * Turns what changed since earlier runs into markup: a mark for a changed star, a bar chart of
 * weekly awards, and a list of changed photos outside the rows. The two Add functions append to
 * the lines below the rows and add nothing when their part of RunChanges is empty. StarChangeMark
 * serves both the list here and the rows of the report, so a change reads the same in both. Group
 * numbers run from 1 to GroupCount().
 */
#include "report/ReportChanges.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "awards/Star.h"
#include "base/Format.h"
#include "base/Translation.h"
#include "report/PageText.h"
#include "report/ReportLines.h"

namespace report {

namespace {

// The chart's geometry in pixels: a bar and its gap per week, bars up to BarRoom high above a
// base line.
constexpr int BarWidth = 8;
constexpr int BarStep = 10;
constexpr int BarRoom = 28;
constexpr int ChartWidth = store::ChartWeeks * BarStep;
// Two pixels more than the tallest bar: one of gap, then the base line at y = BarRoom + 1 = 29,
// the last row of the 30.
constexpr int ChartHeight = BarRoom + 2;

// The legend's words for each star.
std::string StarWord(int star)
{
    switch (static_cast<awards::Star>(star)) {
    case awards::Star::Passed: return base::_("passed");
    case awards::Star::SecondChance: return base::_("second chance");
    case awards::Star::LastChance: return base::_("last chance");
    case awards::Star::Failed: break;
    }
    // Reached for Failed and for any number that is no known star, so the result is never empty.
    return base::_("forget it");
}

// The local date of a time, as 2024-05-19.
std::string DateOf(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&time, &local);
    // Ten characters and the closing null fit for a four-digit year.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

std::string StarChangeMark(const store::StarChange& change)
{
    // Only the two stars are read from the change, so a caller may leave its other fields empty,
    // as AddChangedElsewhere does with the first.
    const std::string text = change.PreviousStar ? base::FillIn(base::_("%s, was: %s"),
                                                                {StarWord(change.Star), StarWord(*change.PreviousStar)})
                                                 : base::FillIn(base::_("new: %s"), {StarWord(change.Star)});
    return " <span class=\"change\">" + AsPageText(text) + "</span>";
}

std::string AwardsPerWeekChart(const std::string& group, const std::array<int, store::ChartWeeks>& awards,
                               int64_t runStart)
{
    // The tallest week sets the scale; at least 1, so weeks without awards do not divide by zero.
    // Heights are rounded up: with most = 100, a count of 1 gives (28 + 99) / 100 = 1 pixel, 0
    // gives 99 / 100 = 0, and 100 gives the full 28.
    const int most = std::max(1, *std::max_element(awards.begin(), awards.end()));
    std::string counts;
    std::string bars;
    // Oldest first, from the left.
    for (int week = store::ChartWeeks - 1; week >= 0; --week) {
        // Index 0 is the newest week, so the loop counts down to go from oldest to newest.
        const int count = awards[static_cast<size_t>(week)];
        counts += (counts.empty() ? "" : ", ") + std::to_string(count);
        // A week with awards is at least a pixel high.
        const int height = (count * BarRoom + most - 1) / most;
        // The oldest week starts at x = 1 and each later one BarStep further right: 1, 11, 21.
        const int x = (store::ChartWeeks - 1 - week) * BarStep + 1;
        // Week 0 ends at runStart itself, and week 1 seven days before it.
        const std::string weekText =
            base::FillIn(base::_("week up to %s: %s"),
                         {DateOf(runStart - week * store::SecondsPerWeek), std::to_string(count)});
        bars += base::Format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#1a5fb4\"><title>", x,
                             BarRoom - height, BarWidth, height) +
                AsPageText(weekText) + "</title></rect>";
    }
    const std::string title =
        base::FillIn(base::_("%s: awards per week over the last 12 weeks, oldest first: %s"), {group, counts});
    return base::Format("<svg class=\"chart\" role=\"img\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">",
                        ChartWidth, ChartHeight, ChartWidth, ChartHeight) +
           "<title>" + AsPageText(title) + "</title>" +
           base::Format("<rect x=\"0\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#999999\"/>", BarRoom + 1,
                        ChartWidth) +
           bars + "</svg>";
}

void AddAwardsPerWeekCharts(base::StringList& reportLines, const groups::GroupTable& groups,
                            const awards::GroupCounts& counts, const RunChanges& changes)
{
    if (changes.AwardsPerWeek.empty())
        return;
    reportLines.Add("<div class=\"charts\">");
    reportLines.Add("<b>" + AsPageText(base::_("Awards per week over the last 12 weeks")) + "</b>");
    // A table, so the charts line up whatever the names' lengths.
    reportLines.Add("<table>");
    std::set<std::string> shown;
    for (int j = 1; j <= groups.GroupCount(); ++j) {
        const std::string& name = groups[j].Name;
        const store::WeeklyAwards* weekly = changes.AwardsPerWeekOf(name);
        // The order of the tests matters: a name is entered in shown only once its group has
        // awards and a history, so a group skipped for lack of awards does not keep a later one of
        // the same name from getting its chart.
        if (counts[j].AwardCount == 0 || !weekly || !shown.insert(name).second)
            continue;
        reportLines.Add("<tr><td>" + AsPageText(name) + "</td><td>" +
                        AwardsPerWeekChart(name, weekly->Awards, changes.RunStart) + "</td></tr>");
    }
    reportLines.Add("</table>");
    reportLines.Add("</div>");
}

void AddChangedElsewhere(base::StringList& reportLines, const groups::GroupTable& groups, const RunChanges& changes)
{
    if (changes.ChangedElsewhere.empty())
        return;
    reportLines.Add("<div id=\"changed-elsewhere\">");
    reportLines.Add("<b>" + AsPageText(base::_("Changed elsewhere in the album")) + "</b><br>");
    for (const ChangedPhoto& photo : changes.ChangedElsewhere) {
        const std::string& page = photo.Details.PageAddress;
        // A photo without a title is shown by its page address, so that the line is not blank.
        const std::string title = AsPageText(photo.Details.Title.empty() ? page : photo.Details.Title);
        if (IsWebAddress(page))
            reportLines.Add("<p><a href=\"" + AsPageText(page) + "\">" + title + "</a><br>");
        else
            reportLines.Add("<p>" + title + "<br>");
        for (int j = 1; j <= groups.GroupCount(); ++j) {
            const auto at = static_cast<size_t>(j);
            // Counts and Before are indexed by group number. A vector too short for a group counts
            // as no awards, so it is never read past its end.
            const int32_t count = at < photo.Counts.size() ? photo.Counts[at] : 0;
            const int32_t before = at < photo.Before.size() ? photo.Before[at] : 0;
            if (count == 0 && before == 0)
                continue;
            const StatusIcon icon = StatusIconFor(groups[j], count);
            // No award before means no previous star, which the mark words as "new". A photo going
            // from 0 to enough awards to pass gets "new: passed"; one that had second chance
            // before gets "passed, was: second chance".
            const std::optional<int> was =
                before > 0 ? std::optional<int>(static_cast<int>(StatusIconFor(groups[j], before).Status))
                           : std::nullopt;
            const int star = static_cast<int>(icon.Status);
            // An empty optional never equals a star, so a group that is new to the photo always
            // gets a mark, even when its star is Failed.
            const std::string mark = was == star ? "" : StarChangeMark({"", groups[j].Name, was, star});
            reportLines.Add(GroupLine(groups[j], count, icon.File, mark));
        }
        reportLines.Add("</p>");
    }
    reportLines.Add("</div>");
}

} // namespace report
