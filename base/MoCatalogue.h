#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Errors.h"
#include "base/PluralRule.h"

namespace base {

// A compiled GNU message catalogue that could not be read; Message says what is wrong.
class CatalogueError : public Error {
public:
    using Error::Error;
};

// The translations of one .mo catalogue, keyed by the exact original text.
class MoCatalogue {
public:
    // Reads a catalogue from its bytes, in either byte order. Every offset and length is checked
    // against the buffer; anything that does not fit, and a Plural-Forms header line that cannot
    // be read, raise CatalogueError.
    static MoCatalogue Parse(std::string_view bytes);

    // The translation of original, or nullptr when the catalogue has none. Originals longer than
    // 4096 bytes are not kept: no text of the program comes near that.
    const std::string_view* Find(std::string_view original) const;

    // The form for n of the plural entry whose singular is singular, as the catalogue's plural
    // rule chooses it; nothing when the catalogue has no such entry or that form is empty.
    std::optional<std::string_view> FindPlural(std::string_view singular, uint64_t n) const;

    // The charset declared in the header's Content-Type line, in lower case; empty when none.
    std::string Charset() const;

private:
    // Entries may overlap in the file, so they point into one copy of its bytes rather than
    // each holding a copy of their own.
    std::shared_ptr<const std::string> m_bytes;
    std::unordered_map<std::string_view, std::string_view> m_entries;
    std::unordered_map<std::string_view, std::string_view> m_plurals; // singular -> forms, each ended by a zero byte
    std::string_view m_headerText;                                    // the translation of the empty text
    PluralRule m_pluralRule;
};

} // namespace base
