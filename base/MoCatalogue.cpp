#include "base/MoCatalogue.h"

#include <cstdint>

#include "base/CaseFold.h"
#include "base/Format.h"

namespace base {

namespace {

constexpr uint32_t MoMagic = 0x950412de;
constexpr size_t HeaderSize = 28;
// Far longer than any text the program asks to translate. Longer originals are never asked for,
// and reading each of them would let a small file with overlapping entries cost minutes.
constexpr size_t MaxOriginalLength = 4096;

class MoReader {
public:
    explicit MoReader(std::string_view bytes) : m_bytes(bytes)
    {
        if (m_bytes.size() < HeaderSize)
            throw CatalogueError(Format("the file is too short to be a message catalogue (%zu bytes)", m_bytes.size()));
        const uint32_t magic = Word(0);
        if (magic == MoMagic)
            m_bigEndian = false;
        else if (Swap(magic) == MoMagic)
            m_bigEndian = true;
        else
            throw CatalogueError("the file is not a message catalogue (wrong magic number)");
    }

    uint32_t Word(size_t offset) const
    {
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[offset + i]));
        };
        const uint32_t little = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        return m_bigEndian ? Swap(little) : little;
    }

    // The string described by the table entry at tableOffset + 8 * index; the length excludes
    // the terminating zero byte, which is not required to be present.
    std::string_view String(uint32_t tableOffset, uint32_t index, const char* tableName) const
    {
        const uint64_t entry = uint64_t{tableOffset} + uint64_t{index} * 8;
        const uint32_t length = Word(static_cast<size_t>(entry));
        const uint32_t offset = Word(static_cast<size_t>(entry + 4));
        if (uint64_t{offset} + length > m_bytes.size())
            throw CatalogueError(Format("%s string %u lies outside the file", tableName, index));
        return m_bytes.substr(offset, length);
    }

    void CheckTable(uint32_t tableOffset, uint32_t count, const char* tableName) const
    {
        if (uint64_t{tableOffset} + uint64_t{count} * 8 > m_bytes.size())
            throw CatalogueError(Format("the %s string table lies outside the file", tableName));
    }

private:
    static uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24); }

    std::string_view m_bytes;
    bool m_bigEndian = false;
};

// Plural entries hold their forms separated by zero bytes; the first form stands for the text.
std::string_view FirstForm(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// The rest of the header's first line that starts with name (any letter case), as written;
// nothing when no line does.
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view name)
{
    size_t line = 0;
    while (line < header.size()) {
        const size_t end = std::min(header.find('\n', line), header.size());
        const std::string_view text = header.substr(line, end - line);
        if (StartsWithIgnoringCase(text, name))
            return text.substr(name.size());
        line = end + 1;
    }
    return std::nullopt;
}

} // namespace

MoCatalogue MoCatalogue::Parse(std::string_view bytes)
{
    MoCatalogue catalogue;
    catalogue.m_bytes = std::make_shared<const std::string>(bytes);
    const MoReader reader(*catalogue.m_bytes);
    const uint32_t revision = reader.Word(4);
    if ((revision >> 16) > 1)
        throw CatalogueError(
            Format("the catalogue has the unsupported revision %u.%u", revision >> 16, revision & 0xffff));
    const uint32_t count = reader.Word(8);
    const uint32_t originals = reader.Word(12);
    const uint32_t translations = reader.Word(16);
    reader.CheckTable(originals, count, "original");
    reader.CheckTable(translations, count, "translated");

    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view originalForms = reader.String(originals, i, "original");
        const std::string_view translationForms = reader.String(translations, i, "translated");
        const std::string_view original = FirstForm(originalForms);
        const std::string_view translation = FirstForm(translationForms);
        if (original.empty()) {
            catalogue.m_headerText = translation;
        } else if (!translation.empty() && original.size() <= MaxOriginalLength) {
            catalogue.m_entries.try_emplace(original, translation);
            if (original.size() < originalForms.size())
                catalogue.m_plurals.try_emplace(original, translationForms);
        }
    }
    if (const auto pluralForms = HeaderField(catalogue.m_headerText, "Plural-Forms:"))
        catalogue.m_pluralRule = PluralRule::Parse(*pluralForms);
    return catalogue;
}

const std::string_view* MoCatalogue::Find(std::string_view original) const
{
    const auto found = m_entries.find(original);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::optional<std::string_view> MoCatalogue::FindPlural(std::string_view singular, uint64_t n) const
{
    const auto found = m_plurals.find(singular);
    if (found == m_plurals.end())
        return std::nullopt;
    // A rule that picks a form the entry lacks gets the first one, as gettext does.
    std::string_view forms = found->second;
    for (uint64_t form = m_pluralRule.FormFor(n); form > 0; --form) {
        const size_t end = forms.find('\0');
        if (end == std::string_view::npos)
            return FirstForm(found->second);
        forms.remove_prefix(end + 1);
    }
    const std::string_view chosen = FirstForm(forms);
    return chosen.empty() ? std::nullopt : std::optional<std::string_view>(chosen);
}

std::string MoCatalogue::Charset() const
{
    const auto contentType = HeaderField(m_headerText, "content-type:");
    if (!contentType)
        return {};
    const std::string text = LowerCase(std::string(*contentType));
    const size_t at = text.find("charset=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + 8;
    const size_t stop = text.find_first_of(" \t;\r", start);
    return text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

} // namespace base
