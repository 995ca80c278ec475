#pragma once
#include <algorithm>
#include <string_view>

namespace base {

// ASCII letters in lower case; every other byte as it is. Texts are single-byte, and the names
// and versions compared this way are ASCII.
constexpr char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

} // namespace base
