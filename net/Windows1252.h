#pragma once
#include <string>
#include <string_view>

namespace net {

// The Windows-1252 byte of a Unicode character; 0xBF ("¿") when the code page has none.
unsigned char ToWindows1252(char32_t character);

// UTF-8 text in Windows-1252. Characters the code page lacks, and every byte that does not
// belong to a well-formed UTF-8 sequence, become 0xBF.
std::string Utf8ToWindows1252(std::string_view utf8);

// Text of mixed origin as UTF-8 for display: well-formed UTF-8 sequences stay as they are, every
// other byte is read as Windows-1252, the code page of flattened reply texts.
std::string ReadableUtf8(std::string_view text);

// The first maxBytes bytes of text, less the start of a well-formed UTF-8 sequence that would be
// split there; other bytes count as characters of their own, as in ReadableUtf8.
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes);

// A Unicode character as UTF-8 (a valid scalar value is expected).
void AppendUtf8(std::string& out, char32_t character);

} // namespace net
