#include "scan/ChangedElsewhere.h"

#include "awards/AwardMatcher.h"
#include "awards/GroupCounts.h"
#include "awards/PhotoTable.h"

namespace scan {

std::vector<int32_t> AwardCounts(const groups::GroupTable& groups, const ScanView& window,
                                 const std::vector<store::StoredComment>& comments, const std::string& ownerId,
                                 int64_t before)
{
    awards::PhotoTable photo;
    photo.Reset(groups.GroupCount(), 1);
    awards::GroupCounts counts;
    awards::AwardMatcher matcher(groups, counts, photo, [&window] { return window.IgnoresRefinements(); });
    matcher.StartRun();
    matcher.StartPhoto(ownerId);
    for (const store::StoredComment& comment : comments) {
        if (comment.DateCreated < before)
            matcher.MatchComment(comment.Chunk, comment.DateCreated, {comment.AuthorId, comment.AuthorName});
    }
    return std::move(photo[1].Counts);
}

} // namespace scan
