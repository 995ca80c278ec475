// Flattening arbitrary reply bytes: never a line with a line break, sections well formed, the
// same list twice, and nothing read past the first NUL. Cutting the same bytes for a message:
// never more than asked, never a character split.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/FlattenXmlResponse.h"
#include "net/Windows1252.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const base::StringList lines = net::FlattenXmlResponse(reply);

    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string::npos);
        // A separator always comes right before a section line, and only there.
        if (line.empty()) {
            FUZZ_REQUIRE(i + 1 < lines.Count());
            const std::string& section = lines[i + 1];
            FUZZ_REQUIRE(section.size() >= 2 && section.front() == '[' && section.back() == ']');
        }
    }

    FUZZ_REQUIRE(net::FlattenXmlResponse(reply).Lines == lines.Lines);
    const size_t nul = reply.find('\0');
    if (nul != std::string_view::npos)
        FUZZ_REQUIRE(net::FlattenXmlResponse(reply.substr(0, nul)).Lines == lines.Lines);
    if (reply.empty())
        FUZZ_REQUIRE(lines.Empty());

    const std::string readable = net::ReadableUtf8(reply);
    for (const size_t limit : {size_t{1}, size / 2, size}) {
        const std::string_view prefix = net::Utf8Prefix(reply, limit);
        FUZZ_REQUIRE(reply.starts_with(prefix));
        FUZZ_REQUIRE(size <= limit ? prefix.size() == size : prefix.size() <= limit && prefix.size() + 3 >= limit);
        // Read for display, the prefix shows the first characters of the whole.
        FUZZ_REQUIRE(std::string_view(readable).starts_with(net::ReadableUtf8(prefix)));
    }
    return 0;
}
