#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The translation of an English text through the loaded catalogue; the text itself when
// no catalogue is loaded or the catalogue has no translation for it.
std::string _(std::string_view english);

// The form for n of a text with a plural, as the loaded catalogue's plural rule chooses it;
// without a translation, singular for 1 and plural otherwise.
std::string _n(std::string_view singular, std::string_view plural, uint64_t n);

// The language of the texts _ gives, as HTML names languages: "it", "pt-BR"; "en" when no
// catalogue is loaded.
std::string TextLanguage();

// The language code to look for: LANG up to its first ".", else the user's locale as
// language and country joined by "_", else "C".
std::string TranslationLanguage();

// Looks for <folder>locale/<language>/LC_MESSAGES/default.mo, then under the first two letters
// of the language, and loads it. Returns the reason when a catalogue was found but refused
// (translation is then off); the caller shows it titled "Localization problem".
std::optional<std::string> LoadTranslation(const std::string& folder, const std::string& language);

// Turns translation off again (tests).
void UnloadTranslation();

} // namespace base
