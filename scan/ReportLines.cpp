#include "scan/ReportLines.h"

#include "base/Translation.h"

namespace scan {

namespace {

using groups::NoThreshold;

std::string Threshold(uint16_t value)
{
    return value == NoThreshold ? "-" : std::to_string(value);
}

} // namespace

StatusIcon StatusIconFor(const groups::Group& group, uint16_t count)
{
    if (group.Required != NoThreshold && count >= group.Required)
        return {"green.gif", Star::Passed};
    if (group.SecondChance != NoThreshold && count >= group.SecondChance)
        return {"yellow.gif", Star::SecondChance};
    if (group.LastChance != NoThreshold && count >= group.LastChance)
        return {"purple.gif", Star::LastChance};
    return {"red.gif", Star::Failed};
}

std::string RowOpening(const std::string& pageAddress, const std::string& pictureAddress, const std::string& title)
{
    return "    <tr>\r\n"
           "      <td style=\"vertical-align: center;\">\r\n"
           "        <a href=\"" + pageAddress + "\">\r\n"
           "          <img style=\"border: 0px solid;\" alt=\"\" src=\"" + pictureAddress + "\">\r\n"
           "          <br>" + title + "</a>\r\n"
           "      </td>\r\n"
           "      <td style=\"vertical-align: top;\">\r\n";
}

std::string GroupLine(const groups::Group& group, uint16_t count, const std::string& iconFile)
{
    const std::string lastChance = group.LastChance == NoThreshold ? "- )" : std::to_string(group.LastChance) + ")";
    return "        <img alt=\"\" src=\"" + iconFile + "\"> " + group.Name + " = " + std::to_string(count) + " (" +
           Threshold(group.Required) + " / " + Threshold(group.SecondChance) + " / " + lastChance + "<br>";
}

std::string SummaryLine(const groups::Group& group)
{
    return group.Name + " = " + std::to_string(group.AwardCount) + " " + base::_("Awards") + " / " +
           std::to_string(group.PhotoCount) + " " + base::_("photos") + "<br>";
}

} // namespace scan
