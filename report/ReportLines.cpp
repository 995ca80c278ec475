/*
 * Makes the pieces of a photo's row and of the totals, and decides which addresses may enter the
 * page. A row is RowOpening, then a GroupLine for each group, then RowClosing, in that order,
 * since the opening leaves the second cell open. StatusIconFor picks the star whose picture a
 * caller passes to GroupLine.
 */
#include "report/ReportLines.h"

#include <string_view>

#include "base/Translation.h"
#include "report/PageText.h"

namespace report {

namespace {

using groups::NoThreshold;

std::string Threshold(uint16_t value)
{
    return value == NoThreshold ? "-" : std::to_string(value);
}

// An empty address (a fetch that failed) is written as it always was.
bool MayBeWritten(std::string_view address)
{
    return address.empty() || IsWebAddress(address);
}

} // namespace

bool IsWebAddress(std::string_view address)
{
    // The comparison is exact, so a scheme in capitals does not count as a web address.
    return address.starts_with("http://") || address.starts_with("https://");
}

// A picture may also lie beside the report, named by a path relative to it (the demo writes its
// pictures there): without a scheme or a host it can only name a file.
bool MayBeShown(std::string_view picture)
{
    // "pictures/1.jpg" passes; "data:x" fails on its colon, and "//host/1.jpg" on its leading
    // slash, which a browser would read as a host.
    return MayBeWritten(picture) ||
           (picture.find(':') == std::string_view::npos && !picture.starts_with("/") && !picture.starts_with("\\"));
}

StatusIcon StatusIconFor(const groups::Group& group, int32_t count)
{
    // Steps are tried from the best down, and one set to NoThreshold is skipped whatever the
    // count. With 10 / 5 / none, a count of 6 gives SecondChance and 3 stays Failed.
    awards::Star star = awards::Star::Failed;
    if (group.Required != NoThreshold && count >= group.Required)
        star = awards::Star::Passed;
    else if (group.SecondChance != NoThreshold && count >= group.SecondChance)
        star = awards::Star::SecondChance;
    else if (group.LastChance != NoThreshold && count >= group.LastChance)
        star = awards::Star::LastChance;
    return {awards::StarPicture(star), star};
}

std::string RowOpening(const std::string& pageAddress, const std::string& pictureAddress, const std::string& title)
{
    // Decides both the opening and the closing of the link, so that the tags stay paired.
    const bool linked = MayBeWritten(pageAddress);
    std::string row = "    <tr>\r\n"
                      "      <td style=\"vertical-align: center;\">\r\n";
    if (linked)
        row += "        <a href=\"" + AsPageText(pageAddress) + "\">\r\n";
    if (MayBeShown(pictureAddress))
        row += "          <img style=\"border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"" +
               AsPageText(pictureAddress) + "\">\r\n";
    row += "          <br>" + AsPageText(title) + (linked ? "</a>" : "") + "\r\n";
    return row + "      </td>\r\n"
                 "      <td style=\"vertical-align: top;\">\r\n";
}

std::string GroupLine(const groups::Group& group, int32_t count, const std::string& iconFile, const std::string& mark,
                      const std::string& title)
{
    const std::string lastChance = group.LastChance == NoThreshold ? "- )" : std::to_string(group.LastChance) + ")";
    // iconFile and mark go in as they are: the mark is markup already, and any text in it must
    // have been escaped by its maker.
    const std::string line = "<img alt=\"\" src=\"" + iconFile + "\"> " + AsPageText(group.Name) + " = " +
                             std::to_string(count) + " (" + Threshold(group.Required) + " / " +
                             Threshold(group.SecondChance) + " / " + lastChance + mark;
    if (title.empty())
        return "        " + line + "<br>";
    // The ampersands must be replaced before AsPageText runs; done afterwards, this would also
    // break the entities it writes, turning "&lt;" into "&amp;lt;".
    std::string plainTitle;
    for (const char c : title)
        plainTitle += c == '&' ? std::string("&amp;") : std::string(1, c);
    return "        <span title=\"" + AsPageText(plainTitle) + "\">" + line + "</span><br>";
}

std::string SummaryLine(const groups::Group& group, const awards::GroupCount& counted)
{
    return AsPageText(group.Name) + " = " + std::to_string(counted.AwardCount) + " " + base::_("Awards") + " / " +
           std::to_string(counted.PhotoCount) + " " + base::_("photos") + "<br>";
}

} // namespace report
