#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Errors.h"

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
    // against the buffer; anything that does not fit raises CatalogueError.
    static MoCatalogue Parse(std::string_view bytes);

    // The translation of original, or nullptr when the catalogue has none. Originals longer than
    // 4096 bytes are not kept: no text of the program comes near that.
    const std::string_view* Find(std::string_view original) const;

    // The charset declared in the header's Content-Type line, in lower case; empty when none.
    std::string Charset() const;

private:
    // Entries may overlap in the file, so they point into one copy of its bytes rather than
    // each holding a copy of their own.
    std::shared_ptr<const std::string> m_bytes;
    std::unordered_map<std::string_view, std::string_view> m_entries;
    std::string_view m_headerText; // the translation of the empty text
};

} // namespace base
