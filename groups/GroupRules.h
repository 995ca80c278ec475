#pragma once
#include <string>
#include <vector>

namespace groups {

// A further text that makes a comment an award of the group, as a group's marker and refining
// text do in GroupInfo.txt.
struct AwardText {
    std::string Marker;
    std::string Refinement; // "[!]" inside makes it negative
    bool operator==(const AwardText&) const = default;
};

// How a group counts beyond its six values, from GroupRules.txt; the defaults count as the six
// values alone do.
struct GroupRules {
    bool OncePerMember = false;             // a member's further awards on the same photo do not count
    std::vector<std::string> ExemptMembers; // Flickr ids whose every award counts all the same
    std::vector<AwardText> FurtherTexts;
    std::vector<std::string> Disqualifiers; // a comment holding one is no award of the group
    bool OwnerCounts = true;                // the photo's owner's own comments count
    bool operator==(const GroupRules&) const = default;
};

} // namespace groups
