#pragma once
#include <charconv>
#include <optional>
#include <string_view>

namespace scan {

// A whole number of decimal digits only, as the service writes ids, counts and times; nothing
// when the text is not one or does not fit.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace scan
