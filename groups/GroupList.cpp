#include "groups/GroupList.h"

#include <array>
#include <optional>

#include "rtl/IntConvert.h"
#include "rtl/Translation.h"
#include "rtl/Trim.h"

namespace groups {

namespace {

// Stored in 16 bits on purpose: -1 and 65535 both read as never.
std::optional<uint16_t> Threshold(const std::string& value, bool dashAllowed)
{
    if (dashAllowed && value == "-")
        return NoThreshold;
    if (const auto number = rtl::TryStrToInt(value))
        return static_cast<uint16_t>(static_cast<uint32_t>(*number));
    return std::nullopt;
}

enum { vaName, vaDef1, vaDef2, vaRequired, vaSecondChance, vaLastChance, ValueCount };
using TGroupValues = std::array<std::string, ValueCount>;

// The first fault of one group, with the failing number marked; empty when the group is sound.
std::string FindFault(TGroupValues& values)
{
    const std::string& name = values[vaName];
    if (name.size() < 3 || name.front() != '[' || name.back() != ']')
        return rtl::_("Group name is wrong");
    if (values[vaDef1].empty())
        return rtl::_("DEF1 string cannot be empty");
    const struct {
        int Value;
        bool DashAllowed;
        const char* Error;
    } numbers[] = {
        {vaRequired, false, "The \"Required awards\" line contains an invalid number"},
        {vaSecondChance, true, "The \"Second chance\" line contains an invalid number"},
        {vaLastChance, true, "The \"Last chance\" line contains an invalid number"},
    };
    for (const auto& number : numbers) {
        if (!Threshold(values[number.Value], number.DashAllowed)) {
            values[number.Value] = "--->" + values[number.Value];
            return rtl::_(number.Error);
        }
    }
    return {};
}

std::string FaultMessage(const std::string& fault, const TGroupValues& values)
{
    std::string message = fault + "\r\n\r\n" + values[0];
    for (size_t i = 1; i < values.size(); ++i)
        message += "\r\n" + values[i];
    return message;
}

} // namespace

std::string ReadGroupLine(rtl::TStringList& GroupLines)
{
    while (!GroupLines.Empty()) {
        std::string line(rtl::Trim(GroupLines[0]));
        GroupLines.Delete(0);
        if (line.empty() || line.front() != '#')
            return line;
    }
    return {};
}

bool LoadGroupList(rtl::TStringList& GroupLines, TGroupTable& groups, rtl::TWindowOperations& window)
{
    window.SetStatusText(rtl::_("Checking the groups list"));
    int count = 0;
    while (!GroupLines.Empty()) {
        TGroupValues values;
        for (std::string& value : values)
            value = ReadGroupLine(GroupLines);
        bool allEmpty = true;
        for (const std::string& value : values)
            allEmpty = allEmpty && value.empty();
        if (allEmpty)
            break;

        std::string fault = count == TGroupTable::MaxGroups
            ? rtl::_("The list contains more than 500 groups")
            : FindFault(values);
        if (!fault.empty()) {
            groups.GroupCount = 0;
            window.ShowMessage(FaultMessage(fault, values));
            return false;
        }

        TGroupData& group = groups[++count];
        group.Name = values[vaName].substr(1, values[vaName].size() - 2);
        group.Def1 = values[vaDef1];
        group.Def2 = values[vaDef2];
        group.Required = *Threshold(values[vaRequired], false);
        group.SecondChance = *Threshold(values[vaSecondChance], true);
        group.LastChance = *Threshold(values[vaLastChance], true);
    }
    groups.GroupCount = static_cast<uint16_t>(count);
    window.SetStatusText(rtl::_("The list contains") + " " + std::to_string(count) + " " + rtl::_("groups"));
    return true;
}

} // namespace groups
