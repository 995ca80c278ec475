/*
 * Converts text between UTF-8 and Windows-1252 and cuts UTF-8 at a byte limit. The two conversions
 * walk their input through Utf8Sequence, which decodes one sequence or returns 0; they differ in
 * what they do with a byte that begins none. HighControls serves both directions, searched by
 * character in ToWindows1252 and indexed by byte in ReadableUtf8. Nothing here keeps state between
 * calls or reports an error: malformed input gets a substitute character or is passed along.
 */
#include "net/Windows1252.h"

namespace net {

namespace {

constexpr unsigned char Unrepresentable = 0xBF;

// The characters of the bytes 0x80 to 0x9F; 0 where the code page leaves the byte unused.
constexpr char32_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[at], with its character; 0 when the
// byte there does not begin one.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& character)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    size_t length = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only characters past
    // 0x10FFFF, so length stays 0 for them as it does for a lone continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, minimum = 0x10000;
    }
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(byte))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        character = (character << 6) | (byte & 0x3F);
    }
    // The minimum rejects overlong forms, such as E0 80 80 for 0.
    const bool valid = character >= minimum && character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF);
    return valid ? length : 0;
}

} // namespace

unsigned char ToWindows1252(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (unsigned i = 0; i < 32; ++i)
        if (HighControls[i] != 0 && HighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    return Unrepresentable;
}

std::string Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    // Each step consumes at least one byte and writes exactly one, so the output never outgrows
    // this.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t character = 0;
        const size_t length = Utf8Sequence(utf8, i, character);
        out += static_cast<char>(length > 0 ? ToWindows1252(character) : Unrepresentable);
        // After a bad byte only that byte is passed, so a well-formed sequence right behind it is
        // still found.
        i += length > 0 ? length : 1;
    }
    return out;
}

std::string ReadableUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const size_t length = Utf8Sequence(text, i, character);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i++]);
        // ASCII always decodes, so a byte that gets here is at least 0x80 and the index stays
        // within 0 to 31.
        character = byte >= 0xA0 ? byte : HighControls[byte - 0x80];
        AppendUtf8(out, character != 0 ? character : char32_t{0xFFFD});
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // A sequence is at most 4 bytes long, so one split by the limit begins at most 3 before it.
    for (size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
        const size_t start = maxBytes - back;
        char32_t character = 0;
        // With "a" and the three bytes of U+20AC cut at 3, back = 2 finds a sequence of length 3
        // at index 1, and only "a" is kept.
        if (Utf8Sequence(text, start, character) > back)
            return text.substr(0, start);
        // No sequence that began earlier can reach across a byte that is not a continuation.
        if (!IsContinuation(static_cast<unsigned char>(text[start])))
            break;
    }
    return text.substr(0, maxBytes);
}

void AppendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

} // namespace net
