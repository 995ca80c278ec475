#include "scan/ChangedElsewhere.h"

#include "scan/AwardMatcher.h"

namespace scan {

std::vector<uint16_t> AwardCounts(const groups::GroupTable& groups, const std::vector<store::StoredComment>& comments,
                                  bool ignoreRefinements, int64_t before)
{
    std::vector<uint16_t> counts(static_cast<size_t>(groups.GroupCount()) + 1, 0);
    for (const store::StoredComment& comment : comments) {
        if (comment.DateCreated >= before)
            continue;
        for (int i = 1; i <= groups.GroupCount(); ++i) {
            const groups::Group& group = groups[i];
            if (comment.Chunk.find(group.Marker) != std::string::npos &&
                (ignoreRefinements || PassesRefinement(group.Refinement, comment.Chunk)))
                ++counts[static_cast<size_t>(i)];
        }
    }
    return counts;
}

} // namespace scan
