#include "scan/AwardMatcher.h"

namespace scan {

bool PassesRefinement(const std::string& def2, const std::string& comment)
{
    if (def2.find("[!]") != std::string::npos) {
        if (def2.size() <= 3)
            return true;
        return comment.find(def2.substr(3)) == std::string::npos;
    }
    return def2.empty() || comment.find(def2) != std::string::npos;
}

TAwardMatcher::TAwardMatcher(groups::TGroupTable& groups, TPhotoTable& photos, const rtl::TWindowOperations& window)
    : Groups(groups), Photos(photos), Window(window)
{
}

void TAwardMatcher::MatchComment(const std::string& comment)
{
    for (int i = 1; i <= Groups.GroupCount; ++i) {
        groups::TGroupData& group = Groups[i];
        if (comment.find(group.Def1) == std::string::npos)
            continue;
        if (Window.SimilarChecked() || PassesRefinement(group.Def2, comment))
            CountAward(group, i);
    }
}

void TAwardMatcher::CountAward(groups::TGroupData& group, int groupNumber)
{
    auto& counts = Photos[PhotoIndex].Counts;
    if (counts.size() <= static_cast<size_t>(groupNumber))
        counts.resize(static_cast<size_t>(groupNumber) + 1, 0);
    ++counts[static_cast<size_t>(groupNumber)];
    ++group.AwardCount;
    ++AwardTotal;
    if (group.LastPhotoIndex != PhotoIndex) {
        ++group.PhotoCount;
        group.LastPhotoIndex = PhotoIndex;
    }
}

} // namespace scan
