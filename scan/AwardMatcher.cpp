#include "scan/AwardMatcher.h"

namespace scan {

bool PassesRefinement(const std::string& refinement, const std::string& comment)
{
    if (refinement.find("[!]") != std::string::npos) {
        if (refinement.size() <= 3)
            return true;
        return comment.find(refinement.substr(3)) == std::string::npos;
    }
    return refinement.empty() || comment.find(refinement) != std::string::npos;
}

AwardMatcher::AwardMatcher(const groups::GroupTable& groups, GroupCounts& counts, PhotoTable& photos,
                           const ScanView& window)
    : m_groups(groups), m_counts(counts), m_photos(photos), m_window(window)
{
}

void AwardMatcher::StartRun()
{
    m_photoIndex = 0;
    m_awardTotal = 0;
    m_counts.Reset(m_groups.GroupCount());
}

void AwardMatcher::MatchComment(const std::string& comment, int64_t date)
{
    for (int i = 1; i <= m_groups.GroupCount(); ++i) {
        const groups::Group& group = m_groups[i];
        if (comment.find(group.Marker) == std::string::npos)
            continue;
        if (m_window.IgnoresRefinements() || PassesRefinement(group.Refinement, comment))
            CountAward(i, date);
    }
}

void AwardMatcher::CountAward(int groupNumber, int64_t date)
{
    PhotoEntry& photo = m_photos[m_photoIndex];
    photo.Awards.push_back({static_cast<uint16_t>(groupNumber), date});
    auto& counts = photo.Counts;
    if (counts.size() <= static_cast<size_t>(groupNumber))
        counts.resize(static_cast<size_t>(groupNumber) + 1, 0);
    ++counts[static_cast<size_t>(groupNumber)];
    GroupCount& group = m_counts[groupNumber];
    ++group.AwardCount;
    ++m_awardTotal;
    if (group.LastPhotoIndex != m_photoIndex) {
        ++group.PhotoCount;
        group.LastPhotoIndex = m_photoIndex;
    }
}

} // namespace scan
