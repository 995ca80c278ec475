#include "groups/GroupList.h"

#include <array>
#include <optional>

#include "base/IntConvert.h"
#include "base/Translation.h"
#include "base/Trim.h"

namespace groups {

namespace {

// Stored in 16 bits on purpose: -1 and 65535 both read as never.
std::optional<uint16_t> Threshold(const std::string& value, bool dashAllowed)
{
    if (dashAllowed && value == "-")
        return NoThreshold;
    if (const auto number = base::TryStrToInt(value))
        return static_cast<uint16_t>(static_cast<uint32_t>(*number));
    return std::nullopt;
}

enum { NameLine, MarkerLine, RefinementLine, RequiredLine, SecondChanceLine, LastChanceLine, ValueCount };
using GroupValues = std::array<std::string, ValueCount>;

// The first fault of one group, with the failing number marked; empty when the group is sound.
std::string FindFault(GroupValues& values)
{
    const std::string& name = values[NameLine];
    if (name.size() < 3 || name.front() != '[' || name.back() != ']')
        return base::_("Group name is wrong");
    if (values[MarkerLine].empty())
        return base::_("DEF1 string cannot be empty");
    const struct {
        int Value;
        bool DashAllowed;
        const char* Error;
    } numbers[] = {
        {RequiredLine, false, "The \"Required awards\" line contains an invalid number"},
        {SecondChanceLine, true, "The \"Second chance\" line contains an invalid number"},
        {LastChanceLine, true, "The \"Last chance\" line contains an invalid number"},
    };
    for (const auto& number : numbers) {
        if (!Threshold(values[number.Value], number.DashAllowed)) {
            values[number.Value] = "--->" + values[number.Value];
            return base::_(number.Error);
        }
    }
    return {};
}

std::string FaultMessage(const std::string& fault, const GroupValues& values)
{
    std::string message = fault + "\r\n\r\n" + values[0];
    for (size_t i = 1; i < values.size(); ++i)
        message += "\r\n" + values[i];
    return message;
}

} // namespace

std::string ReadGroupLine(const base::StringList& groupLines, size_t& next)
{
    while (next < groupLines.Lines.size()) {
        std::string line(base::Trim(groupLines.Lines[next++]));
        if (line.empty() || line.front() != '#')
            return line;
    }
    return {};
}

bool LoadGroupList(base::StringList& groupLines, GroupTable& groups, GroupListView& view)
{
    view.ShowStatus(base::_("Checking the groups list"));
    // Read from the front by position and removed at the end in one go: removing each line as
    // it is read costs time in the square of the file's length.
    size_t next = 0;
    const auto removeRead = [&] {
        groupLines.Lines.erase(groupLines.Lines.begin(), groupLines.Lines.begin() + static_cast<std::ptrdiff_t>(next));
    };
    groups.RemoveGroups();
    while (next < groupLines.Lines.size()) {
        GroupValues values;
        for (std::string& value : values)
            value = ReadGroupLine(groupLines, next);
        bool allEmpty = true;
        for (const std::string& value : values)
            allEmpty = allEmpty && value.empty();
        if (allEmpty)
            break;

        std::string fault = groups.GroupCount() == GroupTable::MaxGroups
                                ? base::_("The list contains more than 500 groups")
                                : FindFault(values);
        if (!fault.empty()) {
            groups.RemoveGroups();
            removeRead();
            view.ShowMessage(FaultMessage(fault, values));
            return false;
        }

        Group& group = groups.AddGroup();
        group.Name = values[NameLine].substr(1, values[NameLine].size() - 2);
        group.Marker = values[MarkerLine];
        group.Refinement = values[RefinementLine];
        group.Required = *Threshold(values[RequiredLine], false);
        group.SecondChance = *Threshold(values[SecondChanceLine], true);
        group.LastChance = *Threshold(values[LastChanceLine], true);
    }
    removeRead();
    view.ShowStatus(base::_("The list contains") + " " + std::to_string(groups.GroupCount()) + " " + base::_("groups"));
    return true;
}

} // namespace groups
