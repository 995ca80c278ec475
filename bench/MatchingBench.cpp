// Cutting and matching one comments reply against 50 groups, beside 50 memmem passes over the
// same bytes: what the matching costs above the bare minimum of looking for 50 markers. Three
// shapes: the recorded reply, the same twice as long, and one made only of self-closing comments.
// Beside them, what telling whether the reply reads whole adds to that work, and the recorded reply
// again with every group rule on every group.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "Bench.h"
#include "awards/AwardMatcher.h"
#include "awards/CommentCutter.h"
#include "awards/PhotoTable.h"
#include "flickr/FlickrReply.h"
#include "groups/GroupData.h"
#include "scan/CommentFields.h"
#include "tests/support/RecordingWindow.h"

namespace bench {

namespace {

constexpr int GroupCount = 50;
constexpr std::string_view GroupLink = "flickr.com/groups/";

// The group links found in the recorded comments, most frequent first, padded with markers that
// occur nowhere: a table like a user's, half of whose groups never award this photo.
std::vector<std::string> Markers(const std::vector<std::string>& replies)
{
    std::map<std::string, int> seen;
    for (const std::string& path : replies) {
        const std::string text = ReadFile(path);
        for (size_t at = text.find(GroupLink); at != std::string::npos; at = text.find(GroupLink, at + 1)) {
            size_t end = at + GroupLink.size();
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            ++seen[text.substr(at, end - at)];
        }
    }
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [marker, count] : seen)
        byCount.emplace_back(-count, marker);
    std::sort(byCount.begin(), byCount.end());
    std::vector<std::string> markers;
    for (const auto& [count, marker] : byCount)
        if (markers.size() < GroupCount && marker.size() > GroupLink.size())
            markers.push_back(marker);
    for (int i = static_cast<int>(markers.size()); i < GroupCount; ++i)
        markers.push_back("flickr.com/groups/award_group_" + std::to_string(i));
    return markers;
}

struct MatchSetup {
    std::unique_ptr<groups::GroupTable> Groups = std::make_unique<groups::GroupTable>();
    std::unique_ptr<awards::PhotoTable> Photos = std::make_unique<awards::PhotoTable>();
    RecordingWindow Window;
};

void FillGroups(groups::GroupTable& table, const std::vector<std::string>& markers)
{
    for (const std::string& marker : markers) {
        groups::Group& group = table.AddGroup();
        group.Name = marker;
        group.Marker = marker;
        // Some groups refine, as the sample GroupInfo.txt does.
        group.Refinement = table.GroupCount() % 3 == 0 ? "[!]invited" : (table.GroupCount() % 3 == 1 ? "" : "award");
    }
}

// Every rule on every group: once per member with an exempted member, a further text with a
// refinement of its own, two disqualifiers and the owner's comments left out.
void TurnEveryRuleOn(groups::GroupTable& table)
{
    for (int i = 1; i <= table.GroupCount(); ++i) {
        groups::GroupRules& rules = table[i].Rules;
        rules.OncePerMember = true;
        rules.ExemptMembers = {"12345678@N01"};
        rules.FurtherTexts = {{table[i].Marker + "_classic", "[!]invited"}};
        rules.Disqualifiers = {"please delete", "Seen in"};
        rules.OwnerCounts = false;
    }
    table.SetRulesInUse(true);
}

// The authors of the reply's comments, in order, as the store keeps them beside each comment.
std::vector<std::pair<std::string, std::string>> AuthorsOf(const std::string& reply)
{
    std::vector<std::pair<std::string, std::string>> authors;
    awards::CommentCutter comments;
    comments.Assign(reply);
    for (std::string chunk = comments.NextCommentChunk(); !chunk.empty(); chunk = comments.NextCommentChunk()) {
        const store::StoredComment comment = scan::ReadCommentFields(chunk);
        authors.emplace_back(comment.AuthorId, comment.AuthorName);
    }
    return authors;
}

// authors: none to match the chunks alone, as without rules.
int32_t CutAndMatch(MatchSetup& setup, const std::string& reply,
                    const std::vector<std::pair<std::string, std::string>>& authors = {})
{
    setup.Photos->Reset(setup.Groups->GroupCount(), 1);
    awards::GroupCounts counts;
    awards::AwardMatcher matcher(*setup.Groups, counts, *setup.Photos,
                                 [&setup] { return setup.Window.IgnoresRefinements(); });
    matcher.StartRun();
    matcher.StartPhoto(authors.empty() ? std::string() : authors.front().first);
    awards::CommentCutter comments;
    comments.Assign(reply);
    size_t next = 0;
    for (std::string chunk = comments.NextCommentChunk(); !chunk.empty(); chunk = comments.NextCommentChunk()) {
        if (next < authors.size()) {
            const auto& [id, name] = authors[next++];
            matcher.MatchComment(chunk, 0, {id, name});
        } else {
            matcher.MatchComment(chunk);
        }
    }
    return matcher.AwardTotal();
}

size_t MemmemPasses(const std::string& reply, const std::vector<std::string>& markers)
{
    size_t found = 0;
    for (const std::string& marker : markers) {
        const char* at = reply.data();
        const char* const end = reply.data() + reply.size();
        while (const void* hit = ::memmem(at, static_cast<size_t>(end - at), marker.data(), marker.size())) {
            ++found;
            at = static_cast<const char*>(hit) + 1;
        }
    }
    return found;
}

// The reply with its comment elements twice over, inside the same envelope.
std::string Doubled(const std::string& reply)
{
    const size_t first = reply.find("<comment id");
    const size_t last = reply.rfind("</comment>");
    if (first == std::string::npos || last == std::string::npos)
        return reply + reply;
    const size_t end = last + std::string_view("</comment>").size();
    const std::string comments = reply.substr(first, end - first);
    return reply.substr(0, end) + "\n\t" + comments + reply.substr(end);
}

// Every comment of the reply as a self-closing element without its text, the whole repeated to
// some 3 MB inside the same envelope: the shape whose cut once took time in the square of its size.
std::string SelfClosing(const std::string& reply)
{
    const size_t first = reply.find("<comment id");
    if (first == std::string::npos)
        return reply;
    std::string comments;
    for (size_t at = first; at != std::string::npos; at = reply.find("<comment id", at + 1)) {
        const size_t end = reply.find('>', at);
        if (end == std::string::npos)
            break;
        std::string tag = reply.substr(at, end - at);
        if (tag.ends_with("/"))
            tag.pop_back();
        comments += tag + " />\n\t";
    }
    std::string shaped = reply.substr(0, first);
    while (shaped.size() < 3000000)
        shaped += comments;
    return shaped + "</comments>\n</rsp>\n";
}

} // namespace

std::vector<Ratio> MeasureMatching()
{
    const std::vector<std::string> replies = RecordedReplies("photos.comments.getList-");
    if (replies.empty())
        return {{"matching", 0, "<= 2", "skipped: the recorded replies are absent", true}};
    const std::string reply = ReadFile(replies.front());
    const std::string doubled = Doubled(reply);
    const std::string selfClosing = SelfClosing(reply);
    const std::vector<std::string> markers = Markers(replies);

    MatchSetup setup;
    FillGroups(*setup.Groups, markers);
    constexpr int Rounds = 15;
    volatile size_t sink = 0;
    std::vector<Ratio> ratios;
    double single = 0;
    const struct {
        const std::string& Text;
        const char* Name;
    } shapes[] = {
        {reply, "matching: cut + match 50 groups / 50 memmem passes"},
        {doubled, "matching, reply twice as long: same ratio"},
        {selfClosing, "matching, reply of self-closing comments only: same ratio"},
    };
    for (const auto& shape : shapes) {
        const std::string& text = shape.Text;
        const double matching =
            FastestSeconds(Rounds, [&] { sink = sink + static_cast<size_t>(CutAndMatch(setup, text)); });
        const double memmem = FastestSeconds(Rounds, [&] { sink = sink + MemmemPasses(text, markers); });
        const double ratio = matching / memmem;
        ratios.push_back({shape.Name, ratio, "<= 2",
                          std::to_string(text.size() / 1000) + " kB, " + std::to_string(markers.size()) + " groups",
                          ratio <= 2});
        if (&text == &reply) {
            single = matching;
            const double check = FastestSeconds(Rounds, [&] {
                const flickr::FlickrReply read(text);
                sink = sink + read.IsFail() + read.IsWholeOk("comments");
            });
            ratios.push_back({"reply check: whole or the service's failure / cut + match", check / matching, "<= 0.05",
                              "", check / matching <= 0.05});
        }
        if (&text == &doubled)
            ratios.push_back({"matching: time for the doubled reply / time for the reply", matching / single,
                              "~ 2 (linear)", "", matching / single < 2.6});
    }

    // The first comment's author stands for the owner, so that rule has comments to leave out.
    const auto authors = AuthorsOf(reply);
    MatchSetup ruled;
    FillGroups(*ruled.Groups, markers);
    TurnEveryRuleOn(*ruled.Groups);
    const double matching =
        FastestSeconds(Rounds, [&] { sink = sink + static_cast<size_t>(CutAndMatch(ruled, reply, authors)); });
    const double memmem = FastestSeconds(Rounds, [&] { sink = sink + MemmemPasses(reply, markers); });
    ratios.push_back({"matching, every rule on every group: same ratio", matching / memmem, "<= 2",
                      std::to_string(authors.size()) + " comments, " +
                          std::to_string(CutAndMatch(ruled, reply, authors)) + " awards of " +
                          std::to_string(CutAndMatch(setup, reply)) + " without rules",
                      matching / memmem <= 2});
    return ratios;
}

} // namespace bench
