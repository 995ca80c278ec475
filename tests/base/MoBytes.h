/*
 * Builds a gettext MO catalogue in memory: seven header words, the two tables of lengths and
 * offsets, then the strings. Entries keep the caller's order; nothing here sorts them.
 */
#pragma once
// Writes a catalogue byte by byte, laid out as msgfmt lays it out, in either byte order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using MoEntries = std::vector<std::pair<std::string, std::string>>;

inline void PutWord(std::string& out, uint32_t value, bool bigEndian)
{
    // The shift picks the byte: 24, 16, 8, 0 for big-endian, the reverse for little-endian.
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

inline std::string MoBytes(const MoEntries& entries, bool bigEndian, uint32_t revision = 0)
{
    const uint32_t count = static_cast<uint32_t>(entries.size());
    // The header is 7 words of 4 bytes. With one entry the tables start at 28 and 36, and the
    // strings at 44.
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * count;
    uint32_t next = translations + 8 * count;
    std::string tables, strings;
    std::vector<std::pair<uint32_t, uint32_t>> originalSpans, translationSpans;
    for (const auto& [original, translation] : entries) {
        originalSpans.emplace_back(static_cast<uint32_t>(original.size()), next);
        strings += original + '\0';
        // The closing NUL takes up space but is not part of the recorded length.
        next += static_cast<uint32_t>(original.size()) + 1;
    }
    for (const auto& [original, translation] : entries) {
        translationSpans.emplace_back(static_cast<uint32_t>(translation.size()), next);
        strings += translation + '\0';
        next += static_cast<uint32_t>(translation.size()) + 1;
    }
    std::string out;
    // The last two words declare an empty hash table.
    for (uint32_t word : {0x950412deu, revision, count, originals, translations, 0u, 0u})
        PutWord(out, word, bigEndian);
    for (const auto* spans : {&originalSpans, &translationSpans})
        for (const auto& [length, offset] : *spans) {
            PutWord(out, length, bigEndian);
            PutWord(out, offset, bigEndian);
        }
    return out + strings;
}

inline const char* const Utf8Header = "Content-Type: text/plain; charset=UTF-8\n";
