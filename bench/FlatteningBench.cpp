// Flattening throughput on the recorded replies beside a plain memchr scan of the same bytes.
#include <cstring>

#include "Bench.h"
#include "net/FlattenXmlResponse.h"

namespace bench {

std::vector<Ratio> MeasureFlattening()
{
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const std::string& path : RecordedReplies("")) {
        texts.push_back(ReadFile(path));
        bytes += texts.back().size();
    }
    if (texts.empty())
        return {{"flattening", 0, "", "skipped: the recorded replies are absent", true}};

    constexpr int Rounds = 5;
    volatile size_t sink = 0;
    const double flatten = FastestSeconds(Rounds, [&] {
        for (const std::string& text : texts)
            sink = sink + static_cast<size_t>(net::FlattenXmlResponse(text).Count());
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
    return {{"flattening: bytes/s of FlattenXmlResponse / bytes/s of a memchr scan", scan / flatten, "",
             std::to_string(texts.size()) + " replies, " + std::to_string(bytes / 1000) + " kB", true}};
}

} // namespace bench
