#include "awards/AwardMatcher.h"

#include <algorithm>

namespace awards {

namespace {

bool Holds(const std::string& comment, const std::string& text)
{
    return comment.find(text) != std::string::npos;
}

} // namespace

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
                           std::function<bool()> ignoresRefinements)
    : m_groups(groups), m_counts(counts), m_photos(photos), m_ignoresRefinements(std::move(ignoresRefinements))
{
}

void AwardMatcher::StartRun()
{
    m_photoIndex = 0;
    m_awardTotal = 0;
    m_counts.Reset(m_groups.GroupCount());
}

int AwardMatcher::StartPhoto(std::string ownerId)
{
    m_ownerId = std::move(ownerId);
    m_membersSeen.clear();
    return ++m_photoIndex;
}

void AwardMatcher::MatchComment(const std::string& comment, int64_t date, const CommentAuthor& author)
{
    for (int i = 1; i <= m_groups.GroupCount(); ++i) {
        const groups::Group& group = m_groups[i];
        if (IsAwardText(group, comment) && !RulesLeaveOut(group.Rules, i, comment, author))
            CountAward(i, date, author);
    }
}

bool AwardMatcher::IsAwardText(const groups::Group& group, const std::string& comment) const
{
    if (Holds(comment, group.Marker) && (m_ignoresRefinements() || PassesRefinement(group.Refinement, comment)))
        return true;
    return std::any_of(group.Rules.FurtherTexts.begin(), group.Rules.FurtherTexts.end(),
                       [&](const groups::AwardText& text) {
                           return Holds(comment, text.Marker) &&
                                  (m_ignoresRefinements() || PassesRefinement(text.Refinement, comment));
                       });
}

bool AwardMatcher::RulesLeaveOut(const groups::GroupRules& rules, int groupNumber, const std::string& comment,
                                 const CommentAuthor& author)
{
    if (std::any_of(rules.Disqualifiers.begin(), rules.Disqualifiers.end(),
                    [&](const std::string& text) { return Holds(comment, text); }))
        return true;
    if (!rules.OwnerCounts && !m_ownerId.empty() && author.Id == m_ownerId)
        return true;
    if (!rules.OncePerMember || author.Id.empty() ||
        std::find(rules.ExemptMembers.begin(), rules.ExemptMembers.end(), author.Id) != rules.ExemptMembers.end())
        return false;
    const auto seen = [&](const auto& counted) { return counted.first == groupNumber && counted.second == author.Id; };
    if (std::any_of(m_membersSeen.begin(), m_membersSeen.end(), seen))
        return true;
    m_membersSeen.emplace_back(groupNumber, author.Id);
    return false;
}

void AwardMatcher::CountAward(int groupNumber, int64_t date, const CommentAuthor& author)
{
    PhotoEntry& photo = m_photos[m_photoIndex];
    photo.Awards.push_back({static_cast<uint16_t>(groupNumber),
                            m_photos.MemberNumber(author.Name.empty() ? author.Id : author.Name), date});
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

} // namespace awards
