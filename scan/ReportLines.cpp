/*
 * Makes the HTML pieces of the report's rows and totals. StatusIconFor turns a count into a star
 * and its picture, which the caller hands to GroupLine; RowOpening starts the row those lines go
 * into and leaves its second cell open. Names, titles and addresses pass through AsPageText.
 */
#include "scan/ReportLines.h"

#include <string_view>

#include "base/Translation.h"
#include "scan/PageText.h"

namespace scan {

namespace {

using groups::NoThreshold;

std::string Threshold(uint16_t value)
{
    return value == NoThreshold ? "-" : std::to_string(value);
}

// Only web addresses may become a link or a picture; any other scheme could run code in the
// page. An empty address (a fetch that failed) is written as it always was.
bool MayBeWritten(std::string_view address)
{
    return address.empty() || address.starts_with("http://") || address.starts_with("https://");
}

} // namespace

StatusIcon StatusIconFor(const groups::Group& group, uint16_t count)
{
    Star star = Star::Failed;
    // Tested from the best star down, so the order decides when a count reaches several
    // thresholds: with 10 / 5 / 3 a count of 6 gives SecondChance. A threshold set to NoThreshold
    // is skipped.
    if (group.Required != NoThreshold && count >= group.Required)
        star = Star::Passed;
    else if (group.SecondChance != NoThreshold && count >= group.SecondChance)
        star = Star::SecondChance;
    else if (group.LastChance != NoThreshold && count >= group.LastChance)
        star = Star::LastChance;
    return {StarPicture(star), star};
}

std::string RowOpening(const std::string& pageAddress, const std::string& pictureAddress, const std::string& title)
{
    const bool linked = MayBeWritten(pageAddress);
    std::string row = "    <tr>\r\n"
                      "      <td style=\"vertical-align: center;\">\r\n";
    if (linked)
        row += "        <a href=\"" + AsPageText(pageAddress) + "\">\r\n";
    if (MayBeWritten(pictureAddress))
        row += "          <img style=\"border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"" +
               AsPageText(pictureAddress) + "\">\r\n";
    // The link opened above closes here under the same condition, so a refused address leaves the
    // title as plain text.
    row += "          <br>" + AsPageText(title) + (linked ? "</a>" : "") + "\r\n";
    return row + "      </td>\r\n"
                 "      <td style=\"vertical-align: top;\">\r\n";
}

std::string GroupLine(const groups::Group& group, uint16_t count, const std::string& iconFile, const std::string& mark)
{
    // Thresholds 10 and 5 without a last chance read (10 / 5 / - ), and mark follows the bracket.
    // iconFile and mark go in as given, so both must already be page text.
    const std::string lastChance = group.LastChance == NoThreshold ? "- )" : std::to_string(group.LastChance) + ")";
    return "        <img alt=\"\" src=\"" + iconFile + "\"> " + AsPageText(group.Name) + " = " + std::to_string(count) +
           " (" + Threshold(group.Required) + " / " + Threshold(group.SecondChance) + " / " + lastChance + mark +
           "<br>";
}

std::string SummaryLine(const groups::Group& group)
{
    return AsPageText(group.Name) + " = " + std::to_string(group.AwardCount) + " " + base::_("Awards") + " / " +
           std::to_string(group.PhotoCount) + " " + base::_("photos") + "<br>";
}

} // namespace scan
