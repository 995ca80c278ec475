// The .mo catalogue reader. An input starting with 'B' or 'L' is a list of "original<TAB>
// translation" lines written as a sound catalogue in that byte order, which must read back
// entry for entry (originals of at most 4096 bytes); one starting with 'P' is a Plural-Forms
// line, whose rule must give a form below its count for any number; any other input is read as
// catalogue bytes, which may only be refused with CatalogueError.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "base/MoCatalogue.h"
#include "tests/base/MoBytes.h"

namespace {

void CheckCharset(const base::MoCatalogue& catalogue)
{
    const std::string charset = catalogue.Charset();
    for (const char c : charset) {
        FUZZ_REQUIRE(!(c >= 'A' && c <= 'Z'));
        FUZZ_REQUIRE(c != ' ' && c != '\t' && c != ';' && c != '\r' && c != '\n');
    }
}

MoEntries ReadEntries(std::string_view text)
{
    MoEntries entries;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            entries.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    return entries;
}

void RoundTrip(std::string_view lines, bool bigEndian)
{
    const MoEntries entries = ReadEntries(lines);
    // The first non-empty translation of each text wins; a zero byte ends the first form.
    std::map<std::string, std::string> expected;
    for (const auto& [original, translation] : entries) {
        const std::string key = original.substr(0, original.find('\0'));
        const std::string value = translation.substr(0, translation.find('\0'));
        if (!key.empty() && key.size() <= 4096 && !value.empty())
            expected.try_emplace(key, value);
    }
    const base::MoCatalogue catalogue = base::MoCatalogue::Parse(MoBytes(entries, bigEndian));
    for (const auto& [original, translation] : entries) {
        const std::string key = original.substr(0, original.find('\0'));
        const std::string_view* found = catalogue.Find(key);
        const auto wanted = expected.find(key);
        if (wanted == expected.end())
            FUZZ_REQUIRE(found == nullptr);
        else
            FUZZ_REQUIRE(found != nullptr && *found == wanted->second);
    }
    CheckCharset(catalogue);
}

void CheckPluralRule(std::string_view line)
{
    try {
        const base::PluralRule rule = base::PluralRule::Parse(line);
        for (const uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 21ull, 101ull, 1000000ull, ~0ull})
            FUZZ_REQUIRE(rule.FormFor(n) < rule.FormCount());
    } catch (const base::CatalogueError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] == 'B' || bytes[0] == 'L')) {
        RoundTrip(bytes.substr(1), bytes[0] == 'B');
        return 0;
    }
    if (!bytes.empty() && bytes[0] == 'P') {
        CheckPluralRule(bytes.substr(1));
        return 0;
    }
    try {
        const base::MoCatalogue catalogue = base::MoCatalogue::Parse(bytes);
        CheckCharset(catalogue);
        catalogue.Find("Start");
        catalogue.FindPlural("Start", 2);
    } catch (const base::CatalogueError&) {
    }
    return 0;
}
