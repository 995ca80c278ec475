// Reading replies whole (FlickrReply with its payload resolved) on the recorded replies beside a
// plain memchr scan of the same bytes, and the growth of its time on malformed replies a hostile
// service might send.
#include <algorithm>
#include <cstring>

#include "Bench.h"
#include "flickr/FlickrReply.h"

namespace bench {

namespace {

size_t ReadWhole(const std::string& text)
{
    const flickr::FlickrReply reply(text, flickr::FlickrReply::Reading::Resolved);
    return reply.Payload().Children.size() + reply.Payload().Text.size() + reply.ErrorMessage().size();
}

// Shapes that would make a careless parser go back over its input again and again.
std::vector<std::string> MalformedReplies(size_t size)
{
    std::string repeated;
    while (repeated.size() < size)
        repeated += "<a b='1' b='2'>&amp;x</a>";
    return {std::string(size, '<'),
            std::string(size, '&'),
            "<a>&" + std::string(size, 'a'),
            "<a " + std::string(size, 'b'),
            "<!DOCTYPE [" + std::string(size, '<'),
            repeated};
}

Ratio MalformedGrowth()
{
    constexpr size_t Size = 1 << 20;
    const std::vector<std::string> single = MalformedReplies(Size);
    const std::vector<std::string> doubled = MalformedReplies(2 * Size);
    volatile size_t sink = 0;
    double worst = 0;
    for (size_t i = 0; i < single.size(); ++i) {
        const double once = FastestSeconds(3, [&] { sink = sink + ReadWhole(single[i]); });
        const double twice = FastestSeconds(3, [&] { sink = sink + ReadWhole(doubled[i]); });
        worst = std::max(worst, twice / once);
    }
    return {"reading: time for malformed replies twice as long / time for the replies (worst of 6 shapes)", worst,
            "~ 2 (linear)", "1 MiB and 2 MiB", worst < 2.6};
}

} // namespace

std::vector<Ratio> MeasureReplyReading()
{
    std::vector<Ratio> ratios{MalformedGrowth()};
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const std::string& path : RecordedReplies("")) {
        texts.push_back(ReadFile(path));
        bytes += texts.back().size();
    }
    if (texts.empty()) {
        ratios.push_back({"reading", 0, "", "skipped: the recorded replies are absent", true});
        return ratios;
    }

    constexpr int Rounds = 5;
    volatile size_t sink = 0;
    const double read = FastestSeconds(Rounds, [&] {
        for (const std::string& text : texts)
            sink = sink + ReadWhole(text);
    });
    const double scan = FastestSeconds(Rounds * 20, [&] {
        for (const std::string& text : texts) {
            const char* at = text.data();
            const char* const end = text.data() + text.size();
            while (const void* hit = std::memchr(at, '<', static_cast<size_t>(end - at))) {
                sink = sink + 1;
                at = static_cast<const char*>(hit) + 1;
            }
        }
    });
    // Bytes per second of each over the same bytes: the ratio is the inverse ratio of the times.
    ratios.push_back({"reading: bytes/s of FlickrReply, payload resolved / bytes/s of a memchr scan", scan / read, "",
                      std::to_string(texts.size()) + " replies, " + std::to_string(bytes / 1000) + " kB", true});
    return ratios;
}

} // namespace bench
