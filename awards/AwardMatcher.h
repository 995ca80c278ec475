#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "awards/GroupCounts.h"
#include "awards/PhotoTable.h"
#include "groups/GroupData.h"

namespace awards {

// True when a comment that carries a group's marker passes the group's refining text:
// "[!]" anywhere makes it negative (the text after its first three characters must not occur),
// an empty refinement passes, any other must occur in the comment.
bool PassesRefinement(const std::string& refinement, const std::string& comment);

// Who wrote a comment, as its element says; each empty when it does not.
struct CommentAuthor {
    std::string_view Id;
    std::string_view Name;
};

// Counts the awards found in comment chunks into the photo table, the run's counts per group
// and the run's total, by each group's marker and refining text and its rules (GroupRules.txt).
class AwardMatcher {
public:
    // ignoresRefinements: whether "Similar" is ticked.
    AwardMatcher(const groups::GroupTable& groups, GroupCounts& counts, PhotoTable& photos,
                 std::function<bool()> ignoresRefinements);

    // A new run over the groups as they are now: no photo yet and no award counted.
    void StartRun();
    // The comments matched from now on are those of the next photo table entry; returns its index.
    // ownerId: the photo's owner, whose comments a group's rules may leave out; empty when unknown.
    int StartPhoto(std::string ownerId = {});

    // Awards counted in the run over all groups and photos.
    int32_t AwardTotal() const { return m_awardTotal; }

    // Adds the comment to every group whose award it is, with its date (seconds since 1970, 0
    // when unknown) and its author; "Similar" is read at each group test, since the user may tick
    // it between two comments. A group's award text is its marker with its refining text, or one
    // of its further texts with its own; a disqualifying text voids the comment for the group,
    // and so do the owner's authorship and a member's earlier award on the photo where the rules
    // say so. A comment without an author id is never taken for an earlier one's member.
    void MatchComment(const std::string& comment, int64_t date = 0, const CommentAuthor& author = {});

private:
    bool IsAwardText(const groups::Group& group, const std::string& comment) const;
    // The rules leave the award out; a member counted once per member is noted.
    bool RulesLeaveOut(const groups::GroupRules& rules, int groupNumber, const std::string& comment,
                       const CommentAuthor& author);
    void CountAward(int groupNumber, int64_t date, const CommentAuthor& author);

    const groups::GroupTable& m_groups;
    GroupCounts& m_counts;
    PhotoTable& m_photos;
    std::function<bool()> m_ignoresRefinements;
    int m_photoIndex = 0;
    int32_t m_awardTotal = 0;
    std::string m_ownerId;                                  // of the photo being matched
    std::vector<std::pair<int, std::string>> m_membersSeen; // group and member counted on the photo, once per member
};

} // namespace awards
