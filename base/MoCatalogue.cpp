#include "base/MoCatalogue.h"

#include <cstdint>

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

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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
        const std::string_view original = FirstForm(reader.String(originals, i, "original"));
        const std::string_view translation = FirstForm(reader.String(translations, i, "translated"));
        if (original.empty())
            catalogue.m_headerText = translation;
        else if (!translation.empty() && original.size() <= MaxOriginalLength)
            catalogue.m_entries.try_emplace(original, translation);
    }
    return catalogue;
}

const std::string_view* MoCatalogue::Find(std::string_view original) const
{
    const auto found = m_entries.find(original);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::string MoCatalogue::Charset() const
{
    std::string lower;
    for (char c : m_headerText)
        lower += Lower(c);
    size_t line = 0;
    while (line < lower.size()) {
        const size_t end = std::min(lower.find('\n', line), lower.size());
        const std::string_view text = std::string_view(lower).substr(line, end - line);
        if (text.starts_with("content-type:")) {
            const size_t at = text.find("charset=");
            if (at == std::string_view::npos)
                return {};
            const size_t start = at + 8;
            const size_t stop = text.find_first_of(" \t;\r", start);
            return std::string(
                text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
        }
        line = end + 1;
    }
    return {};
}

} // namespace base
