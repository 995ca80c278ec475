#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace flickr {

// The four characters XML counts as white space.
bool IsWhitespace(char c);

enum class TXmlPartKind {
    xkStartTag,
    xkEmptyTag,
    xkEndTag,
    xkText,
    xkComment,
    xkCData,
    xkProcessingInstruction,
    xkXmlDeclaration,
    xkDocType,
};

struct TXmlAttribute {
    std::string Name;
    std::string Value;
};

struct TXmlPart {
    TXmlPartKind Kind = TXmlPartKind::xkText;
    // Tag name or processing-instruction target.
    std::string Name;
    // Of a tag or the XML declaration, in document order, duplicates kept.
    std::vector<TXmlAttribute> Attributes;
    // Text with references resolved; the raw inside of comments, CDATA and instructions.
    std::string Content;
};

// How character references are written into text and attribute values.
enum class TReferenceEncoding { reWindows1252, reUtf8 };

// A forgiving pull tokenizer for service replies. It never rejects input: text without tags,
// text before the first tag, duplicate attributes and unclosed constructs come through as
// whatever parts can be read, and each call moves forward, so any input ends in linear time.
// References to entities declared in the internal DTD subset resolve; external ones are
// never fetched.
class TXmlPullParser {
public:
    // The document is read up to its first NUL.
    explicit TXmlPullParser(std::string_view document);

    // The next part in document order; false when none is left.
    bool Next(TXmlPart& part);

    void SetReferenceEncoding(TReferenceEncoding encoding) { FReferenceEncoding = encoding; }

private:
    bool StartsWith(std::string_view prefix) const;
    bool IsMarkupAt(size_t position) const;
    std::string_view ReadName();
    void SkipWhitespace();
    void ReadText(TXmlPart& part);
    void ReadDelimited(TXmlPart& part, TXmlPartKind kind, size_t openLength, std::string_view close);
    void ReadTag(TXmlPart& part);
    void ReadEndTag(TXmlPart& part);
    void ReadInstruction(TXmlPart& part);
    void ReadAttributes(TXmlPart& part, bool resolve);
    std::string_view ReadAttributeValue();
    void ReadDocType(TXmlPart& part);
    void ReadInternalSubset();
    void ReadEntityDeclaration();
    void SkipQuoted();
    void SkipDeclaration();
    void Resolve(std::string_view raw, std::string& out, int depth);
    bool ResolveReference(std::string_view name, std::string& out, int depth);
    void Emit(std::string& out, std::string_view text, int depth);

    std::string_view FDocument;
    size_t FPosition = 0;
    bool FContentSeen = false;
    TReferenceEncoding FReferenceEncoding = TReferenceEncoding::reWindows1252;
    std::map<std::string, std::string, std::less<>> FEntities;
    size_t FExpandedBytes = 0;
};

} // namespace flickr
