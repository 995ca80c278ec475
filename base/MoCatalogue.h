#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Errors.h"

namespace base {

// A compiled GNU message catalogue that could not be read; Message says what is wrong.
DEFINE_ERROR_CLASS(CatalogueError, Error);

// The translations of one .mo catalogue, keyed by the exact original text.
class MoCatalogue {
public:
    // Reads a catalogue from its bytes, in either byte order. Every offset and length is checked
    // against the buffer; anything that does not fit raises CatalogueError.
    static MoCatalogue Parse(std::string_view bytes);

    // The translation of original, or nullptr when the catalogue has none.
    const std::string* Find(std::string_view original) const;

    // The charset declared in the header's Content-Type line, in lower case; empty when none.
    std::string Charset() const;

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_entries;
    std::string m_headerText;   // the translation of the empty text
};

} // namespace base
