// Cutting arbitrary replies into comments and matching them against a group table, and telling
// whether they read whole.
// Input: an optional table before a byte 0x01, one group a line as "marker<TAB>refinement",
// then the reply; without 0x01 the whole input is the reply, matched against markers that
// occur in the recorded replies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "awards/AwardMatcher.h"
#include "awards/CommentCutter.h"
#include "awards/PhotoTable.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"
#include "flickr/ReplyStatus.h"
#include "fuzz/FuzzCheck.h"
#include "groups/GroupData.h"
#include "tests/support/RecordingWindow.h"

namespace {

constexpr std::string_view OpenMarker = "<comment id";

struct Definition {
    std::string Marker, Refinement;
};

std::vector<Definition> ParseTable(std::string_view table)
{
    std::vector<Definition> result;
    while (!table.empty() && result.size() < 20) {
        const size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
        const size_t tab = line.find('\t');
        Definition definition{std::string(line.substr(0, tab)),
                              tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1))};
        if (!definition.Marker.empty())
            result.push_back(std::move(definition));
    }
    return result;
}

const std::vector<Definition> DefaultTable = {
    {"flickr.com/groups/winterbeauty", ""},
    {"flickr.com/groups/", "[!]invited"},
    {"<comment id", "award"},
    {"a", "[!]"},
    {"&lt;a href", "&lt;img"},
};

std::vector<std::string> CutAll(const std::string& reply)
{
    awards::CommentCutter text;
    text.Assign(reply);
    std::vector<std::string> chunks;
    size_t searchFrom = 0;
    for (;;) {
        std::string chunk = text.NextCommentChunk();
        if (chunk.empty())
            break;
        // Every chunk is a comment element of the reply, found further on than the last one:
        // chunks never overlap, so the cut ends after at most one chunk per "<comment id".
        FUZZ_REQUIRE(chunk.starts_with(OpenMarker));
        const size_t at = reply.find(chunk, searchFrom);
        FUZZ_REQUIRE(at != std::string::npos);
        searchFrom = at + chunk.size();
        chunks.push_back(std::move(chunk));
    }
    // Once empty, it stays empty.
    FUZZ_REQUIRE(text.NextCommentChunk().empty());
    return chunks;
}

size_t Occurrences(std::string_view text, std::string_view what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\x01');
    const std::vector<Definition> definitions =
        split == std::string_view::npos ? DefaultTable : ParseTable(input.substr(0, split));
    const std::string reply(split == std::string_view::npos ? input : input.substr(split + 1));

    // A reply reads whole or as the service's failure, never both; anything else raises.
    const flickr::FlickrReply read(reply);
    const bool whole = read.IsWholeOk("comments");
    const bool failure = read.IsFail();
    FUZZ_REQUIRE(!(whole && failure));
    try {
        FUZZ_REQUIRE(flickr::ReadableReply(reply, "comments") == reply && (whole || failure));
    } catch (const flickr::FlickrBadResponseError&) {
        FUZZ_REQUIRE(!whole && !failure);
    }
    // Whatever follows the end tag but blanks, the reply no longer ends there.
    FUZZ_REQUIRE(!flickr::FlickrReply(reply + "x").IsWholeOk("comments"));

    const std::vector<std::string> chunks = CutAll(reply);
    FUZZ_REQUIRE(chunks.size() <= Occurrences(reply, OpenMarker));

    // The same reply for photos 1 and 2, once without and once with "Similar".
    for (const bool similar : {false, true}) {
        auto groups = std::make_unique<groups::GroupTable>();
        for (const Definition& definition : definitions) {
            groups::Group& group = groups->AddGroup();
            group.Marker = definition.Marker;
            group.Refinement = definition.Refinement;
        }
        auto photos = std::make_unique<awards::PhotoTable>();
        photos->Reset(groups->GroupCount(), 2);
        RecordingWindow window;
        window.Similar = similar;
        awards::GroupCounts counts;
        awards::AwardMatcher matcher(*groups, counts, *photos, [&window] { return window.IgnoresRefinements(); });
        matcher.StartRun();
        for (int photo = 1; photo <= 2; ++photo) {
            matcher.StartPhoto();
            for (const std::string& chunk : chunks)
                matcher.MatchComment(chunk);
        }

        int32_t total = 0;
        for (int i = 1; i <= groups->GroupCount(); ++i) {
            const groups::Group& group = (*groups)[i];
            const int first = awards::CountOf((*photos)[1], i);
            size_t carrying = 0;
            for (const std::string& chunk : chunks)
                carrying += chunk.find(group.Marker) != std::string::npos;
            FUZZ_REQUIRE(first == awards::CountOf((*photos)[2], i));
            FUZZ_REQUIRE(static_cast<size_t>(first) <= carrying);
            if (similar)
                FUZZ_REQUIRE(static_cast<size_t>(first) == carrying);
            FUZZ_REQUIRE(counts[i].AwardCount == 2 * first);
            FUZZ_REQUIRE(counts[i].PhotoCount == (first > 0 ? 2 : 0));
            total += counts[i].AwardCount;
        }
        FUZZ_REQUIRE(matcher.AwardTotal() == total);
    }
    return 0;
}
