#pragma once
#include <initializer_list>
#include <string>

namespace base {

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fills each "%s" of format in turn with the next value; nothing else of format is read. For
// translated formats and for values that may hold "%" or NUL bytes, where printf is unsafe.
std::string FillIn(const std::string& format, std::initializer_list<std::string> values);

} // namespace base
