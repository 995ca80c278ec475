// TEMPORARY: replaced by the .mo catalogue reader.
#include "rtl/Translation.h"

namespace rtl {
std::string _(std::string_view english) { return std::string(english); }
std::string TranslationLanguage() { return "C"; }
std::optional<std::string> LoadTranslation(const std::string&, const std::string&) { return std::nullopt; }
void UnloadTranslation() {}
} // namespace rtl
