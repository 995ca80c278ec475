#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The four characters XML counts as white space.
bool IsWhitespace(char c);

// What a text copied as a document wrote it stands for, to be shown as plain text: references
// resolved (characters as UTF-8), markup within it left out.
std::string ResolvedText(std::string_view asWritten);

enum class XmlPartKind {
    StartTag,
    EmptyTag,
    EndTag,
    Text,
    Comment,
    CData,
    ProcessingInstruction,
    XmlDeclaration,
    DocType,
};

struct XmlAttribute {
    std::string Name;
    std::string Value;
};

struct XmlPart {
    XmlPartKind Kind = XmlPartKind::Text;
    // Tag name or processing-instruction target.
    std::string Name;
    // Of a tag or the XML declaration, in document order, duplicates kept.
    std::vector<XmlAttribute> Attributes;
    // Text with references resolved; the raw inside of comments, CDATA and instructions.
    std::string Content;
};

// How character references are written into text and attribute values.
enum class ReferenceEncoding { Windows1252, Utf8 };

// Whether attribute values, and text, come with their references resolved, or as the document
// wrote them (for texts copied into a page byte for byte).
enum class AttributeValues { Resolved, AsWritten };
enum class TextValues { Resolved, AsWritten };

// Whether the part is a start or empty tag.
bool IsElement(const XmlPart& part);

// A forgiving pull tokenizer for service replies. It never rejects input: text without tags,
// text before the first tag, duplicate attributes and unclosed constructs come through as
// whatever parts can be read, and each call moves forward, so any input ends in linear time.
// References to entities declared in the internal DTD subset resolve; external ones are
// never fetched.
class XmlPullParser {
public:
    // The document is read up to its first NUL.
    explicit XmlPullParser(std::string_view document);

    // The next part in document order; false when none is left.
    bool Next(XmlPart& part);

    void SetReferenceEncoding(ReferenceEncoding encoding) { m_referenceEncoding = encoding; }
    void SetAttributeValues(AttributeValues values) { m_attributeValues = values; }
    void SetTextValues(TextValues values) { m_textValues = values; }
    TextValues GetTextValues() const { return m_textValues; }

    // The document as read (up to its first NUL), and where the next part begins in it.
    std::string_view Document() const { return m_document; }
    size_t Position() const { return m_position; }

private:
    bool StartsWith(std::string_view prefix) const;
    bool IsMarkupAt(size_t position) const;
    std::string_view ReadName();
    void SkipWhitespace();
    void ReadText(XmlPart& part);
    void ReadDelimited(XmlPart& part, XmlPartKind kind, size_t openLength, std::string_view close);
    void ReadTag(XmlPart& part);
    void ReadEndTag(XmlPart& part);
    void ReadInstruction(XmlPart& part);
    void ReadAttributes(XmlPart& part, bool resolve);
    std::string_view ReadAttributeValue();
    void ReadDocType(XmlPart& part);
    void ReadInternalSubset();
    void ReadEntityDeclaration();
    void SkipQuoted();
    void SkipDeclaration();
    void Resolve(std::string_view raw, std::string& out, int depth);
    bool ResolveReference(std::string_view name, std::string& out, int depth);
    void Emit(std::string& out, std::string_view text, int depth);

    std::string_view m_document;
    size_t m_position = 0;
    bool m_contentSeen = false;
    ReferenceEncoding m_referenceEncoding = ReferenceEncoding::Windows1252;
    AttributeValues m_attributeValues = AttributeValues::Resolved;
    TextValues m_textValues = TextValues::Resolved;
    std::map<std::string, std::string, std::less<>> m_entities;
    size_t m_expandedBytes = 0;
};

} // namespace net
