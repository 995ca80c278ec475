#pragma once
#include <cstdint>
#include <string>

#include "groups/GroupData.h"
#include "rtl/WindowOperations.h"
#include "scan/FotoData.h"

namespace scan {

// True when a comment that carries a group's marker passes the group's refining text Def2:
// "[!]" anywhere makes it negative (the text after Def2's first three characters must not
// occur), an empty Def2 passes, any other Def2 must occur in the comment.
bool PassesRefinement(const std::string& def2, const std::string& comment);

// Counts the awards found in comment chunks into the photo table, the groups' run counters
// and the run's total.
class TAwardMatcher {
public:
    TAwardMatcher(groups::TGroupTable& groups, TPhotoTable& photos, const rtl::TWindowOperations& window);

    // Photo table entry of the photo whose comments are being matched.
    uint16_t PhotoIndex = 0;
    // Awards counted in the run over all groups and photos.
    int32_t AwardTotal = 0;

    // Adds the comment to every group whose award it is; "Similar" is read at each group
    // test, since the user may tick it between two comments.
    void MatchComment(const std::string& comment);

private:
    void CountAward(groups::TGroupData& group, int groupNumber);

    groups::TGroupTable& Groups;
    TPhotoTable& Photos;
    const rtl::TWindowOperations& Window;
};

} // namespace scan
