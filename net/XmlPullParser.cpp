/*
 * Splits a document into parts, one for each call of Next, which looks at the characters at
 * m_position, picks the reader for that kind of part and leaves m_position where the following
 * part begins. Text and attribute values go through Resolve unless they are wanted as written;
 * Resolve and ResolveReference call each other to expand entities, and Emit writes and counts the
 * result. Entities enter m_entities while the DOCTYPE is read, so only text after it can use them.
 * The settings act on parts as they are read, so they must be made before the Next call they are
 * meant for.
 */
#include "net/XmlPullParser.h"

#include <algorithm>

#include "net/Windows1252.h"

namespace net {

namespace {

// Nested entities deeper than this, or expanding to more than this many bytes in all, stay
// unexpanded: a few lines of DTD must not blow a reply up exponentially.
constexpr int MaxEntityDepth = 16;
constexpr size_t MaxExpandedBytes = size_t{1} << 20;

bool IsNameStart(char c)
{
    // Every byte from 0x80 up counts as a name character, so names in UTF-8 or Windows-1252 pass
    // without decoding. The cast matters where char is signed and such bytes would be negative.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte == ':' || byte >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool At(std::string_view text, size_t position, std::string_view prefix)
{
    // substr throws when it starts past the end, hence the min; a prefix longer than what is left
    // simply compares unequal.
    return text.substr(std::min(position, text.size()), prefix.size()) == prefix;
}

// Value of the digits of a character reference ("#65" or "#x41"); 0 when it is not a valid
// character, so "&#0;" stays literal as well.
char32_t CharacterReference(std::string_view reference)
{
    // The caller has checked that reference begins with "#", so substr(1) is valid even for a lone
    // "#", which leaves no digits and gives 0.
    const bool hex = reference.size() > 1 && (reference[1] == 'x' || reference[1] == 'X');
    const std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    char32_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Checking after each digit keeps value small enough that the next multiplication by 16
        // cannot overflow 32 bits, however many digits follow.
        if (value > 0x10FFFF)
            return 0;
    }
    return (value >= 0xD800 && value <= 0xDFFF) ? 0 : value;
}

char PredefinedEntity(std::string_view name)
{
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "amp")
        return '&';
    if (name == "apos")
        return '\'';
    if (name == "quot")
        return '"';
    return 0;
}

} // namespace

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsElement(const XmlPart& part)
{
    return part.Kind == XmlPartKind::StartTag || part.Kind == XmlPartKind::EmptyTag;
}

// The parser keeps only a view, so the caller's text must outlive it. A UTF-8 byte order mark is
// stepped over and does not show up as text.
XmlPullParser::XmlPullParser(std::string_view document) : m_document(document.substr(0, document.find('\0')))
{
    if (At(m_document, 0, "\xEF\xBB\xBF"))
        m_position = 3;
}

bool XmlPullParser::Next(XmlPart& part)
{
    // Cleared here, so a caller can pass the same part again and again, even after moving its
    // strings out.
    part.Name.clear();
    part.Attributes.clear();
    part.Content.clear();
    if (m_position >= m_document.size())
        return false;
    if (!IsMarkupAt(m_position)) {
        ReadText(part);
        return true;
    }
    // IsMarkupAt has already accepted this position, so what matches none of the prefixes below is
    // a tag with a name of at least one character.
    if (StartsWith("<!--"))
        ReadDelimited(part, XmlPartKind::Comment, 4, "-->");
    else if (StartsWith("<![CDATA["))
        ReadDelimited(part, XmlPartKind::CData, 9, "]]>");
    else if (StartsWith("<!DOCTYPE"))
        ReadDocType(part);
    else if (StartsWith("<?"))
        ReadInstruction(part);
    else if (StartsWith("</"))
        ReadEndTag(part);
    else
        ReadTag(part);
    // Only white space may come before the XML declaration.
    m_contentSeen = true;
    return true;
}

bool XmlPullParser::StartsWith(std::string_view prefix) const
{
    return At(m_document, m_position, prefix);
}

// A "<" that cannot begin markup is ordinary text, as in "a < b".
bool XmlPullParser::IsMarkupAt(size_t position) const
{
    // A "<" as the last character is text. So is "</" or "<?" without a name behind it, and a "<!"
    // that begins none of the three forms below, whose keywords are matched in upper case only.
    if (m_document[position] != '<' || position + 1 >= m_document.size())
        return false;
    const char next = m_document[position + 1];
    if (IsNameStart(next))
        return true;
    if (next == '/' || next == '?')
        return position + 2 < m_document.size() && IsNameStart(m_document[position + 2]);
    return At(m_document, position, "<!--") || At(m_document, position, "<![CDATA[") ||
           At(m_document, position, "<!DOCTYPE");
}

std::string_view XmlPullParser::ReadName()
{
    const size_t start = m_position;
    if (m_position < m_document.size() && IsNameStart(m_document[m_position]))
        while (m_position < m_document.size() && IsNameChar(m_document[m_position]))
            ++m_position;
    return m_document.substr(start, m_position - start);
}

void XmlPullParser::SkipWhitespace()
{
    while (m_position < m_document.size() && IsWhitespace(m_document[m_position]))
        ++m_position;
}

void XmlPullParser::ReadText(XmlPart& part)
{
    part.Kind = XmlPartKind::Text;
    const size_t start = m_position;
    size_t end = start;
    for (;;) {
        end = m_document.find('<', end);
        if (end == std::string_view::npos) {
            end = m_document.size();
            break;
        }
        if (IsMarkupAt(end))
            break;
        // Steps over a "<" that is only text. Since Next calls this where no markup begins, at
        // least one character is consumed even when the text starts with such a "<".
        ++end;
    }
    const std::string_view raw = m_document.substr(start, end - start);
    m_position = end;
    // White space alone leaves the flag as it is, so an XML declaration after blank lines is still
    // recognised.
    if (!std::all_of(raw.begin(), raw.end(), IsWhitespace))
        m_contentSeen = true;
    if (m_textValues == TextValues::AsWritten)
        part.Content = raw;
    else
        Resolve(raw, part.Content, 0);
}

void XmlPullParser::ReadDelimited(XmlPart& part, XmlPartKind kind, size_t openLength, std::string_view close)
{
    part.Kind = kind;
    const size_t start = m_position + openLength;
    const size_t end = m_document.find(close, start);
    // Without its closing mark the part takes the whole rest of the document.
    if (end == std::string_view::npos) {
        part.Content = m_document.substr(start);
        m_position = m_document.size();
    } else {
        part.Content = m_document.substr(start, end - start);
        m_position = end + close.size();
    }
}

// ReadAttributes stops at the tag's end, at a "<" or at the end of the document. In the last two
// cases the tag was never closed: it still counts as a start tag, and the "<" is left to begin the
// next part.
void XmlPullParser::ReadTag(XmlPart& part)
{
    ++m_position;
    part.Name = ReadName();
    ReadAttributes(part, false);
    if (StartsWith("/>")) {
        part.Kind = XmlPartKind::EmptyTag;
        m_position += 2;
        return;
    }
    part.Kind = XmlPartKind::StartTag;
    if (StartsWith(">"))
        ++m_position;
}

void XmlPullParser::ReadEndTag(XmlPart& part)
{
    part.Kind = XmlPartKind::EndTag;
    m_position += 2;
    part.Name = ReadName();
    // Anything between the name and ">" is dropped. A "<" ends an unclosed end tag without being
    // consumed.
    while (m_position < m_document.size() && m_document[m_position] != '<') {
        if (m_document[m_position++] == '>')
            return;
    }
}

void XmlPullParser::ReadInstruction(XmlPart& part)
{
    m_position += 2;
    part.Name = ReadName();
    // Later in the document the same target is an ordinary processing instruction, with its inside
    // in Content and no attributes.
    if (part.Name == "xml" && !m_contentSeen) {
        part.Kind = XmlPartKind::XmlDeclaration;
        ReadAttributes(part, true);
        if (StartsWith("?>"))
            m_position += 2;
        else if (StartsWith(">"))
            ++m_position;
        return;
    }
    part.Kind = XmlPartKind::ProcessingInstruction;
    SkipWhitespace();
    // The position is already past the target and the white space after it, so there is no opening
    // left to skip.
    ReadDelimited(part, XmlPartKind::ProcessingInstruction, 0, "?>");
}

// Stops before ">", "/>", "<" (an unclosed tag) or, in the XML declaration, "?>".
void XmlPullParser::ReadAttributes(XmlPart& part, bool declaration)
{
    for (;;) {
        SkipWhitespace();
        if (m_position >= m_document.size())
            return;
        const char c = m_document[m_position];
        if (c == '>' || c == '<' || StartsWith("/>") || (declaration && StartsWith("?>")))
            return;
        // Stray characters, such as a lone "/" or a quote, are passed one at a time, which keeps
        // the loop moving.
        if (!IsNameStart(c)) {
            ++m_position;
            continue;
        }
        XmlAttribute& attribute = part.Attributes.emplace_back();
        attribute.Name = ReadName();
        SkipWhitespace();
        // A name without "=" stays in the list with an empty value; what follows is read as the
        // next attribute.
        if (!StartsWith("="))
            continue;
        ++m_position;
        SkipWhitespace();
        const std::string_view value = ReadAttributeValue();
        if (declaration || m_attributeValues == AttributeValues::AsWritten)
            attribute.Value = value;
        else
            Resolve(value, attribute.Value, 0);
    }
}

std::string_view XmlPullParser::ReadAttributeValue()
{
    if (m_position >= m_document.size())
        return {};
    size_t start = m_position;
    size_t end;
    if (IsQuote(m_document[m_position])) {
        ++start;
        // A missing closing quote makes find return npos, which min turns into the document's end.
        // Clamping before the + 1 below also keeps that sum from wrapping round to 0.
        end = std::min(m_document.find(m_document[m_position], start), m_document.size());
        m_position = std::min(end + 1, m_document.size());
    } else {
        // An unquoted value runs to white space, ">" or "<", and may be empty.
        end = start;
        while (end < m_document.size() && !IsWhitespace(m_document[end]) && m_document[end] != '>' &&
               m_document[end] != '<')
            ++end;
        m_position = end;
    }
    return m_document.substr(start, end - start);
}

void XmlPullParser::ReadDocType(XmlPart& part)
{
    part.Kind = XmlPartKind::DocType;
    m_position += 9;
    const size_t start = m_position;
    while (m_position < m_document.size()) {
        const char c = m_document[m_position];
        if (IsQuote(c)) {
            SkipQuoted();
        } else if (c == '[') {
            ++m_position;
            ReadInternalSubset();
        } else if (c == '<') {
            // Outside quotes and brackets a "<" means the DOCTYPE was never closed; it is left for
            // the next part.
            break;
        } else {
            ++m_position;
            if (c == '>')
                break;
        }
    }
    // The position is already past the closing ">", so Content includes it: after the keyword, "
    // r>" for a document type r.
    part.Content = m_document.substr(start, m_position - start);
}

void XmlPullParser::ReadInternalSubset()
{
    // Comments, instructions, declarations and quoted strings are each passed whole, so a "]"
    // inside one does not end the subset.
    while (m_position < m_document.size()) {
        const char c = m_document[m_position];
        if (c == ']') {
            ++m_position;
            return;
        }
        if (StartsWith("<!ENTITY")) {
            ReadEntityDeclaration();
        } else if (StartsWith("<!--") || StartsWith("<?")) {
            const std::string_view close = StartsWith("<?") ? "?>" : "-->";
            const size_t end = m_document.find(close, m_position + 2);
            m_position = end == std::string_view::npos ? m_document.size() : end + close.size();
        } else if (c == '<') {
            SkipDeclaration();
        } else if (IsQuote(c)) {
            SkipQuoted();
        } else {
            ++m_position;
        }
    }
}

// Only internal general entities are kept; parameter and external entities are skipped.
// The first declaration of a name binds.
void XmlPullParser::ReadEntityDeclaration()
{
    m_position += 8;
    SkipWhitespace();
    if (!StartsWith("%")) {
        const std::string_view name = ReadName();
        SkipWhitespace();
        // An external entity has a keyword here instead of a quote, so nothing is stored for it.
        // The value is kept raw; references in it are resolved each time the entity is used.
        if (!name.empty() && m_position < m_document.size() && IsQuote(m_document[m_position])) {
            const std::string_view value = ReadAttributeValue();
            m_entities.try_emplace(std::string(name), value);
        }
    }
    SkipDeclaration();
}

void XmlPullParser::SkipQuoted()
{
    // Expects the position on the opening quote and looks for the same character, so the other
    // kind of quote may stand inside.
    const size_t end = m_document.find(m_document[m_position], m_position + 1);
    m_position = end == std::string_view::npos ? m_document.size() : end + 1;
}

// Moves past the next ">" that is not inside quotes.
void XmlPullParser::SkipDeclaration()
{
    while (m_position < m_document.size()) {
        const char c = m_document[m_position];
        if (IsQuote(c)) {
            SkipQuoted();
            continue;
        }
        ++m_position;
        if (c == '>')
            return;
    }
}

// An "&" that does not start a known reference closed by ";" stays as it is.
void XmlPullParser::Resolve(std::string_view raw, std::string& out, int depth)
{
    size_t i = 0;
    while (i < raw.size()) {
        const size_t amp = raw.find('&', i);
        // When no "&" is left, amp is npos and the oversized length is cut by substr to the rest
        // of raw. In "a &amp; b", amp is 2 and end stops at 6, so the name is "amp" and reading
        // goes on at 7.
        Emit(out, raw.substr(i, amp - i), depth);
        if (amp == std::string_view::npos)
            break;
        size_t end = amp + 1;
        if (end < raw.size() && raw[end] == '#')
            ++end;
        while (end < raw.size() && IsNameChar(raw[end]))
            ++end;
        if (end < raw.size() && raw[end] == ';' && ResolveReference(raw.substr(amp + 1, end - amp - 1), out, depth)) {
            i = end + 1;
        } else {
            // Only the "&" is written; the characters after it are read again as ordinary text, so
            // a later reference among them still resolves.
            Emit(out, "&", depth);
            i = amp + 1;
        }
    }
}

bool XmlPullParser::ResolveReference(std::string_view name, std::string& out, int depth)
{
    if (name.empty())
        return false;
    if (name[0] == '#') {
        const char32_t character = CharacterReference(name);
        if (character == 0)
            return false;
        std::string encoded;
        // Only referenced characters are encoded here; the document's own bytes are copied
        // unchanged, so the setting should match the encoding of the document.
        if (m_referenceEncoding == ReferenceEncoding::Utf8)
            AppendUtf8(encoded, character);
        else
            encoded += static_cast<char>(ToWindows1252(character));
        Emit(out, encoded, depth);
        return true;
    }
    // Looked up before m_entities, so a DTD cannot redefine these five. The character is not
    // scanned again: "&amp;lt;" yields "&lt;".
    if (const char c = PredefinedEntity(name)) {
        Emit(out, std::string_view(&c, 1), depth);
        return true;
    }
    const auto entity = m_entities.find(name);
    // Refusing leaves the reference literal, which also ends cycles: an entity e whose value is
    // "&e;" comes out as "&e;" once depth 16 is reached. The byte count covers the parser's whole
    // life, so entities used up by one part are missing from the allowance of later ones.
    if (entity == m_entities.end() || depth >= MaxEntityDepth || m_expandedBytes >= MaxExpandedBytes)
        return false;
    Resolve(entity->second, out, depth + 1);
    return true;
}

// Counts what entity expansions produce as it is produced, so the limit holds mid-expansion.
void XmlPullParser::Emit(std::string& out, std::string_view text, int depth)
{
    out.append(text);
    if (depth > 0)
        m_expandedBytes += text.size();
}

std::string ResolvedText(std::string_view asWritten)
{
    // Behind the added tag the text no longer stands at the document's start, so a byte order mark
    // at its head is kept. The string must be a named variable because the parser only views it.
    const std::string element = "<t>" + std::string(asWritten) + "</t>";
    XmlPullParser parser(element);
    parser.SetReferenceEncoding(ReferenceEncoding::Utf8);
    std::string text;
    // Joining just text and CDATA drops tags and comments but keeps the words inside nested
    // elements.
    for (XmlPart part; parser.Next(part);)
        if (part.Kind == XmlPartKind::Text || part.Kind == XmlPartKind::CData)
            text += part.Content;
    return text;
}

} // namespace net
