#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace report {

// Texts a report template places by name, written {{name}} in it.
using TemplateTexts = std::map<std::string, std::string, std::less<>>;

// text with every {{name}} of texts put in its place, in one pass: what is put in is never read
// for placeholders again. A name texts does not hold stays as written.
std::string FillTemplate(std::string_view text, const TemplateTexts& texts);

// Whether text places name.
bool Places(std::string_view text, std::string_view name);

} // namespace report
