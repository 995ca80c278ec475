// Reading arbitrary reply bytes as the service's reply: nothing read past the first NUL, the
// payload's own tag the same however much of it is read, and messages on one line. Cutting the same bytes for a
// message: never more than asked, never a character split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flickr/FlickrReply.h"
#include "fuzz/FuzzCheck.h"
#include "net/Windows1252.h"

namespace {

using flickr::FlickrReply;

bool SameHead(const FlickrReply& a, const FlickrReply& b)
{
    const auto attributes = [](const FlickrReply& reply) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const net::XmlAttribute& attribute : reply.Payload().Attributes)
            pairs.emplace_back(attribute.Name, attribute.Value);
        return pairs;
    };
    return a.IsOk() == b.IsOk() && a.IsFail() == b.IsFail() && a.ErrorCode() == b.ErrorCode() &&
           a.ErrorMessage() == b.ErrorMessage() && a.Payload().Name == b.Payload().Name &&
           attributes(a) == attributes(b) && a.EndsWithRspEnd() == b.EndsWithRspEnd();
}

bool OnOneLine(std::string_view text)
{
    return text.find_first_of("\t\r\n") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const FlickrReply tag(body);
    const FlickrReply resolved(body, FlickrReply::Reading::Resolved);
    const FlickrReply written(body, FlickrReply::Reading::AsWritten);

    FUZZ_REQUIRE(!(tag.IsOk() && tag.IsFail()));
    FUZZ_REQUIRE(tag.Payload().Children.empty() && tag.Payload().Text.empty());
    FUZZ_REQUIRE(SameHead(tag, resolved) && SameHead(tag, written));
    if (const size_t nul = body.find('\0'); nul != std::string_view::npos)
        FUZZ_REQUIRE(SameHead(tag, FlickrReply(body.substr(0, nul))));
    FUZZ_REQUIRE(OnOneLine(tag.ErrorCode()) && OnOneLine(tag.ErrorMessage()));
    FUZZ_REQUIRE((tag.ErrorCode().empty() && tag.ErrorMessage().empty()) || tag.Payload().Name == "err");

    const std::string text = resolved.ElementText(resolved.Payload());
    FUZZ_REQUIRE(OnOneLine(text) && !text.starts_with(' ') && !text.ends_with(' '));

    const std::string readable = net::ReadableUtf8(body);
    for (const size_t limit : {size_t{1}, size / 2, size}) {
        const std::string_view prefix = net::Utf8Prefix(body, limit);
        FUZZ_REQUIRE(body.starts_with(prefix));
        FUZZ_REQUIRE(size <= limit ? prefix.size() == size : prefix.size() <= limit && prefix.size() + 3 >= limit);
        // Read for display, the prefix shows the first characters of the whole.
        FUZZ_REQUIRE(std::string_view(readable).starts_with(net::ReadableUtf8(prefix)));
    }
    return 0;
}
