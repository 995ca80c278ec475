#include "groups/GroupRulesFile.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/CaseFold.h"
#include "base/Format.h"
#include "base/Translation.h"
#include "base/Trim.h"

namespace groups {

namespace {

constexpr const char* RuleFault = "A group rule is wrong";

struct Fault {
    size_t Line = 0; // from 1
    std::string Detail;
};

// Flickr's ids are digits, "@N" and digits, such as 12345678@N00; a screen name would never match
// a comment's author.
bool IsFlickrId(std::string_view id)
{
    const size_t at = id.find("@N");
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return at != std::string_view::npos && digits(id.substr(0, at)) && digits(id.substr(at + 2));
}

// The value after "key:" when line is such a rule, the key in any case.
std::optional<std::string> ValueOf(std::string_view line, std::string_view key)
{
    if (!base::StartsWithIgnoringCase(line, key))
        return std::nullopt;
    const std::string_view rest = base::Trim(line.substr(key.size()));
    if (rest.empty() || rest.front() != ':')
        return std::nullopt;
    return std::string(base::Trim(rest.substr(1)));
}

int GroupNumber(const GroupTable& groups, const std::string& name)
{
    for (int i = 1; i <= groups.GroupCount(); ++i) {
        if (groups[i].Name == name)
            return i;
    }
    return 0;
}

// Reads the rules into the groups, which hold none before; the first fault, if any.
std::optional<Fault> ReadRules(const base::StringList& lines, GroupTable& groups)
{
    std::vector<size_t> sectionLines(static_cast<size_t>(groups.GroupCount()) + 1, 0);
    GroupRules* rules = nullptr;
    AwardText* lastAward = nullptr; // the award line right above, which a refinement may follow
    for (size_t i = 0; i < lines.Lines.size(); ++i) {
        const size_t number = i + 1;
        const std::string_view line = base::Trim(lines.Lines[i]);
        if (line.empty() || line.front() == '#')
            continue;
        AwardText* const awardAbove = std::exchange(lastAward, nullptr);
        if (line.front() == '[') {
            if (line.size() < 2 || line.back() != ']')
                return Fault{number,
                             base::_("a group's name stands between square brackets, such as [Golden Hour Awards]")};
            const std::string name(line.substr(1, line.size() - 2));
            if (name.empty())
                return Fault{number, base::_("the name between the square brackets is empty")};
            const int group = GroupNumber(groups, name);
            if (group == 0)
                return Fault{number, base::_("GroupInfo.txt has no group of this name")};
            size_t& begun = sectionLines[static_cast<size_t>(group)];
            if (begun != 0)
                return Fault{number, base::FillIn(base::_("the group's rules begin further up, on line %s"),
                                                  {std::to_string(begun)})};
            begun = number;
            rules = &groups[group].Rules;
            continue;
        }
        if (!rules)
            return Fault{number, base::_("a rule stands before the first group's name in square brackets")};

        if (base::EqualsIgnoringCase(line, "once per member")) {
            rules->OncePerMember = true;
            continue;
        }
        const struct {
            const char* Key;
            bool Text; // a text that must not be empty
        } keys[] = {{"exempt", false},
                    {"award", true},
                    {"refinement", true},
                    {"disqualifier", true},
                    {"owner's comments", false}};
        std::optional<std::string> value;
        std::string_view key;
        for (const auto& candidate : keys) {
            if ((value = ValueOf(line, candidate.Key))) {
                key = candidate.Key;
                if (candidate.Text && value->empty())
                    return Fault{number, base::_("the text after the colon must not be empty")};
                break;
            }
        }
        if (!value)
            return Fault{number, base::_("this is no rule: a rule is once per member, exempt:, award:, "
                                         "refinement:, disqualifier: or owner's comments:")};
        if (key == "exempt") {
            if (!IsFlickrId(*value))
                return Fault{number, base::_("write the member's Flickr id, such as 12345678@N00")};
            rules->ExemptMembers.push_back(std::move(*value));
        } else if (key == "award") {
            rules->FurtherTexts.push_back({std::move(*value), {}});
            lastAward = &rules->FurtherTexts.back();
        } else if (key == "refinement") {
            if (!awardAbove)
                return Fault{number, base::_("a refinement belongs right below the award: line it refines")};
            awardAbove->Refinement = std::move(*value);
        } else if (key == "disqualifier") {
            rules->Disqualifiers.push_back(std::move(*value));
        } else if (base::EqualsIgnoringCase(*value, "skip") || base::EqualsIgnoringCase(*value, "count")) {
            rules->OwnerCounts = base::EqualsIgnoringCase(*value, "count");
        } else {
            return Fault{number, base::_("write count or skip")};
        }
    }
    return std::nullopt;
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

bool LoadGroupRules(const std::string& path, const base::StringList& lines, GroupTable& groups, GroupListView& view)
{
    ClearGroupRules(groups);
    const std::optional<Fault> fault = ReadRules(lines, groups);
    if (!fault) {
        groups.SetRulesInUse(true);
        return true;
    }
    ClearGroupRules(groups);
    const std::string where = base::_("line") + " " + std::to_string(fault->Line);
    view.ShowMessage(base::_(RuleFault) + "\r\n" + path + ", " + where + ": " + fault->Detail + "\r\n\r\n" +
                     std::string(base::Trim(lines.Lines[fault->Line - 1])));
    view.ShowStatus(base::_(RuleFault) + " (" + FileName(path) + ", " + where + ") - " +
                    base::_("Start is disabled until the file is fixed"));
    return false;
}

void ClearGroupRules(GroupTable& groups)
{
    for (int i = 1; i <= groups.GroupCount(); ++i)
        groups[i].Rules = {};
    groups.SetRulesInUse(false);
}

} // namespace groups
