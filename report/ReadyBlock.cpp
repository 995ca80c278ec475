/*
 * Builds the markup for photos that can be posted, one sub-block per group, and words a group's
 * posting limit. LimitText makes the plain text a caller stores in ReadyGroup::Limit. ReadyBlock
 * writes the groups in the order given and hands each photo to PhotoLink, escaping names, limits,
 * titles and addresses with AsPageText on the way into the page.
 */
#include "report/ReadyBlock.h"

#include "base/Format.h"
#include "base/Translation.h"
#include "report/PageText.h"
#include "report/ReportLines.h"

namespace report {

namespace {

// Side by side, each picture above its title.
constexpr const char* PhotoStyle =
    " style=\"display: inline-block; margin: 0 12px 8px 0; vertical-align: top; text-align: center;\"";

std::string PhotoLink(const ReadyPhoto& photo)
{
    std::string picture;
    // MayBeShown accepts an empty address, so emptiness is tested first; otherwise a photo without
    // a picture would get an img with an empty src.
    if (!photo.PictureAddress.empty() && MayBeShown(photo.PictureAddress))
        picture = "<img alt=\"\" src=\"" + AsPageText(photo.PictureAddress) + "\"><br>";
    const std::string title = AsPageText(photo.Title);
    if (!IsWebAddress(photo.PageAddress))
        return "      <span class=\"ready-photo\"" + std::string(PhotoStyle) + ">" + picture + title + "</span>";
    return "      <a class=\"ready-photo\"" + std::string(PhotoStyle) + " href=\"" + AsPageText(photo.PageAddress) +
           "\">" + picture + title + "</a>";
}

} // namespace

std::string LimitText(const std::string& mode, int count, std::optional<int> remaining)
{
    if (mode == "none" || mode.empty())
        return base::_("No limit");
    // A mode not known here stands for itself in both wordings: "year" with a count of 3 and no
    // remainder gives "3 year".
    std::string period = mode;
    std::string each = mode;
    if (mode == "day") {
        period = base::_("today");
        each = base::_("a day");
    } else if (mode == "week") {
        period = base::_("this week");
        each = base::_("a week");
    } else if (mode == "month") {
        period = base::_("this month");
        each = base::_("a month");
    }
    // Tests whether a remainder was given, not its value: 0 still reads "0 of 5 left today".
    if (!remaining)
        return std::to_string(count) + " " + each;
    return base::FillIn(base::_("%s of %s left %s"), {std::to_string(*remaining), std::to_string(count), period});
}

std::vector<std::string> ReadyBlock(const std::vector<ReadyGroup>& groups)
{
    // WritePage takes an empty result as the sign to leave the block out, whereas a group without
    // photos still gets its heading and "Nothing ready".
    if (groups.empty())
        return {};
    std::vector<std::string> lines = {"<div id=\"ready\">", "  <h2>" + base::_("Ready to post") + "</h2>"};
    for (const ReadyGroup& group : groups) {
        lines.push_back("  <div class=\"ready-group\">");
        lines.push_back("    <h3>" + AsPageText(group.Name) + " <small>(" + AsPageText(group.Limit) + ")</small></h3>");
        if (group.Photos.empty())
            lines.push_back("    <p>" + base::_("Nothing ready") + "</p>");
        for (const ReadyPhoto& photo : group.Photos)
            lines.push_back(PhotoLink(photo));
        lines.push_back("  </div>");
    }
    lines.push_back("</div>");
    return lines;
}

} // namespace report
