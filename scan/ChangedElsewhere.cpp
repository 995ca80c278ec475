#include "scan/ChangedElsewhere.h"

#include "scan/AwardMatcher.h"
#include "scan/GroupCounts.h"
#include "scan/PhotoTable.h"

namespace scan {

std::vector<int32_t> AwardCounts(const groups::GroupTable& groups, const ScanView& window,
                                 const std::vector<store::StoredComment>& comments, const std::string& ownerId,
                                 int64_t before)
{
    PhotoTable photo;
    photo.Reset(groups.GroupCount(), 1);
    GroupCounts counts;
    AwardMatcher matcher(groups, counts, photo, window);
    matcher.StartRun();
    matcher.StartPhoto(ownerId);
    for (const store::StoredComment& comment : comments) {
        if (comment.DateCreated < before)
            matcher.MatchComment(comment.Chunk, comment.DateCreated, {comment.AuthorId, comment.AuthorName});
    }
    return std::move(photo[1].Counts);
}

} // namespace scan
