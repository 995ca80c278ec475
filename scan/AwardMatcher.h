#pragma once
#include <cstdint>
#include <string>

#include "groups/GroupData.h"
#include "scan/ScanView.h"
#include "scan/PhotoTable.h"

namespace scan {

// True when a comment that carries a group's marker passes the group's refining text:
// "[!]" anywhere makes it negative (the text after its first three characters must not occur),
// an empty refinement passes, any other must occur in the comment.
bool PassesRefinement(const std::string& refinement, const std::string& comment);

// Counts the awards found in comment chunks into the photo table, the groups' run counters
// and the run's total.
class AwardMatcher {
public:
    AwardMatcher(groups::GroupTable& groups, PhotoTable& photos, const ScanView& window);

    // A new run: no photo yet and no award counted.
    void StartRun();
    // The comments matched from now on are those of the next photo table entry; returns its index.
    int StartPhoto() { return ++m_photoIndex; }

    // Awards counted in the run over all groups and photos.
    int32_t AwardTotal() const { return m_awardTotal; }

    // Adds the comment to every group whose award it is, with its date (seconds since 1970, 0
    // when unknown); "Similar" is read at each group test, since the user may tick it between
    // two comments.
    void MatchComment(const std::string& comment, int64_t date = 0);

private:
    void CountAward(groups::Group& group, int groupNumber, int64_t date);

    groups::GroupTable& m_groups;
    PhotoTable& m_photos;
    const ScanView& m_window;
    int m_photoIndex = 0;
    int32_t m_awardTotal = 0;
};

} // namespace scan
