#include "groups/GroupList.h"

#include <array>
#include <optional>
#include <utility>

#include "base/Format.h"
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

// No group needs a longer name, marker or refining text; a huge one would be matched against
// every comment and copied into every report line and the store.
constexpr size_t MaxTextBytes = 1024;
using GroupValues = std::array<GroupValue, ValueCount>;

// What each of a group's six lines holds, in the user's words.
std::string ValueName(size_t value)
{
    static constexpr const char* Names[ValueCount] = {"Group name",      "Award marker",  "Refining text",
                                                      "Required awards", "Second chance", "Last chance"};
    return base::_(Names[value]);
}

// The first fault of one group: the message's first line, which value it lies in, and what is
// wrong there (all translated).
struct Fault {
    std::string Text;
    int Value = NameLine;
    std::string Detail;
};

std::string NameDetail(const std::string& name)
{
    if (name.empty())
        return base::_("a blank line stands where a group's name should be; separate groups with a line that "
                       "begins with #, not with a blank line");
    if (name == "[]")
        return base::_("the name between the square brackets is empty");
    return base::_("a group's name stands between square brackets, such as [Golden Hour Awards]");
}

// Empty when the group is sound; otherwise the fault, with the failing number marked.
std::optional<Fault> FindFault(GroupValues& values)
{
    const std::string& name = values[NameLine].Text;
    if (name.size() < 3 || name.front() != '[' || name.back() != ']')
        return Fault{base::_("Group name is wrong"), NameLine, NameDetail(name)};
    if (values[MarkerLine].Text.empty())
        return Fault{base::_("DEF1 string cannot be empty"), MarkerLine,
                     base::_("the award marker, a group's second line, must not be blank")};
    const std::pair<int, size_t> texts[] = {{NameLine, name.size() - 2},
                                            {MarkerLine, values[MarkerLine].Text.size()},
                                            {RefinementLine, values[RefinementLine].Text.size()}};
    for (const auto& [value, bytes] : texts) {
        if (bytes > MaxTextBytes)
            return Fault{base::_("A line of the group is too long"), value,
                         base::_("a name, an award marker or a refining text holds 1024 bytes at most")};
    }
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
        std::string& value = values[number.Value].Text;
        if (!Threshold(value, number.DashAllowed)) {
            value = "--->" + value;
            return Fault{base::_(number.Error), number.Value,
                         number.DashAllowed ? base::_("write a whole number, or - for none")
                                            : base::_("write a whole number")};
        }
    }
    return std::nullopt;
}

// "second" ... "sixth", for the line of a group the file ends before.
std::string OrdinalName(int value)
{
    static constexpr const char* Ordinals[ValueCount] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    return base::_(Ordinals[value]);
}

// Where the fault lies, as "<file>, line 12", or after the file's last line when the group ran
// past it.
std::string Place(const std::string& file, size_t line)
{
    if (line == 0)
        return file + ", " + base::_("after its last line");
    return file + ", " + base::_("line") + " " + std::to_string(line);
}

std::string FaultMessage(const Fault& fault, const std::string& path, const GroupValues& values)
{
    const GroupValue& faulty = values[static_cast<size_t>(fault.Value)];
    const std::string detail =
        faulty.Line == 0
            ? base::FillIn(base::_("the file ends before the group's line \"%s\", the %s of its six lines"),
                           {ValueName(static_cast<size_t>(fault.Value)), OrdinalName(fault.Value)})
            : fault.Detail;
    std::string message = fault.Text + "\r\n" + Place(path, faulty.Line) + ": " + detail + "\r\n";
    for (size_t i = 0; i < values.size(); ++i)
        message += "\r\n" + ValueName(i) + ": " + values[i].Text;
    return message;
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

GroupValue ReadGroupLine(const base::StringList& groupLines, size_t& next)
{
    while (next < groupLines.Lines.size()) {
        std::string line(base::Trim(groupLines.Lines[next++]));
        if (line.empty() || line.front() != '#')
            return {std::move(line), next};
    }
    return {};
}

bool LoadGroupList(const std::string& path, base::StringList& groupLines, GroupTable& groups, GroupListView& view)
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
        for (GroupValue& value : values)
            value = ReadGroupLine(groupLines, next);
        bool allEmpty = true;
        for (const GroupValue& value : values)
            allEmpty = allEmpty && value.Text.empty();
        if (allEmpty)
            break;

        const std::optional<Fault> fault = groups.GroupCount() == GroupTable::MaxGroups
                                               ? Fault{base::_("The list contains more than 500 groups"), NameLine,
                                                       base::_("a list holds 500 groups at most")}
                                               : FindFault(values);
        if (fault) {
            groups.RemoveGroups();
            removeRead();
            view.ShowMessage(FaultMessage(*fault, path, values));
            view.ShowStatus(fault->Text + " (" + Place(FileName(path), values[fault->Value].Line) + ") - " +
                            base::_("Start is disabled until the file is fixed"));
            return false;
        }

        Group& group = groups.AddGroup();
        group.Name = values[NameLine].Text.substr(1, values[NameLine].Text.size() - 2);
        group.Marker = values[MarkerLine].Text;
        group.Refinement = values[RefinementLine].Text;
        group.Required = *Threshold(values[RequiredLine].Text, false);
        group.SecondChance = *Threshold(values[SecondChanceLine].Text, true);
        group.LastChance = *Threshold(values[LastChanceLine].Text, true);
    }
    removeRead();
    view.ShowStatus(base::_("The list contains") + " " + std::to_string(groups.GroupCount()) + " " + base::_("groups"));
    return true;
}

} // namespace groups
