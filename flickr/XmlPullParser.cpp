#include "flickr/XmlPullParser.h"

#include <algorithm>

#include "flickr/Windows1252.h"

namespace flickr {

namespace {

// Nested entities deeper than this, or expanding to more than this many bytes in all, stay
// unexpanded: a few lines of DTD must not blow a reply up exponentially.
constexpr int kMaxEntityDepth = 16;
constexpr size_t kMaxExpandedBytes = size_t{1} << 20;

bool IsNameStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte == ':'
           || byte >= 0x80;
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
    return text.substr(std::min(position, text.size()), prefix.size()) == prefix;
}

// Value of the digits of a character reference ("#65" or "#x41"); 0 when it is not a valid
// character, so "&#0;" stays literal as well.
char32_t CharacterReference(std::string_view reference)
{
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
        if (value > 0x10FFFF)
            return 0;
    }
    return (value >= 0xD800 && value <= 0xDFFF) ? 0 : value;
}

char PredefinedEntity(std::string_view name)
{
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "amp") return '&';
    if (name == "apos") return '\'';
    if (name == "quot") return '"';
    return 0;
}

} // namespace

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

TXmlPullParser::TXmlPullParser(std::string_view document)
    : FDocument(document.substr(0, document.find('\0')))
{
    if (At(FDocument, 0, "\xEF\xBB\xBF"))
        FPosition = 3;
}

bool TXmlPullParser::Next(TXmlPart& part)
{
    part.Name.clear();
    part.Attributes.clear();
    part.Content.clear();
    if (FPosition >= FDocument.size())
        return false;
    if (!IsMarkupAt(FPosition)) {
        ReadText(part);
        return true;
    }
    if (StartsWith("<!--"))
        ReadDelimited(part, TXmlPartKind::xkComment, 4, "-->");
    else if (StartsWith("<![CDATA["))
        ReadDelimited(part, TXmlPartKind::xkCData, 9, "]]>");
    else if (StartsWith("<!DOCTYPE"))
        ReadDocType(part);
    else if (StartsWith("<?"))
        ReadInstruction(part);
    else if (StartsWith("</"))
        ReadEndTag(part);
    else
        ReadTag(part);
    // Only white space may come before the XML declaration.
    FContentSeen = true;
    return true;
}

bool TXmlPullParser::StartsWith(std::string_view prefix) const
{
    return At(FDocument, FPosition, prefix);
}

// A "<" that cannot begin markup is ordinary text, as in "a < b".
bool TXmlPullParser::IsMarkupAt(size_t position) const
{
    if (FDocument[position] != '<' || position + 1 >= FDocument.size())
        return false;
    const char next = FDocument[position + 1];
    if (IsNameStart(next))
        return true;
    if (next == '/' || next == '?')
        return position + 2 < FDocument.size() && IsNameStart(FDocument[position + 2]);
    return At(FDocument, position, "<!--") || At(FDocument, position, "<![CDATA[")
           || At(FDocument, position, "<!DOCTYPE");
}

std::string_view TXmlPullParser::ReadName()
{
    const size_t start = FPosition;
    if (FPosition < FDocument.size() && IsNameStart(FDocument[FPosition]))
        while (FPosition < FDocument.size() && IsNameChar(FDocument[FPosition]))
            ++FPosition;
    return FDocument.substr(start, FPosition - start);
}

void TXmlPullParser::SkipWhitespace()
{
    while (FPosition < FDocument.size() && IsWhitespace(FDocument[FPosition]))
        ++FPosition;
}

void TXmlPullParser::ReadText(TXmlPart& part)
{
    part.Kind = TXmlPartKind::xkText;
    const size_t start = FPosition;
    size_t end = start;
    for (;;) {
        end = FDocument.find('<', end);
        if (end == std::string_view::npos) {
            end = FDocument.size();
            break;
        }
        if (IsMarkupAt(end))
            break;
        ++end;
    }
    const std::string_view raw = FDocument.substr(start, end - start);
    FPosition = end;
    if (!std::all_of(raw.begin(), raw.end(), IsWhitespace))
        FContentSeen = true;
    Resolve(raw, part.Content, 0);
}

void TXmlPullParser::ReadDelimited(TXmlPart& part, TXmlPartKind kind, size_t openLength, std::string_view close)
{
    part.Kind = kind;
    const size_t start = FPosition + openLength;
    const size_t end = FDocument.find(close, start);
    if (end == std::string_view::npos) {
        part.Content = FDocument.substr(start);
        FPosition = FDocument.size();
    } else {
        part.Content = FDocument.substr(start, end - start);
        FPosition = end + close.size();
    }
}

void TXmlPullParser::ReadTag(TXmlPart& part)
{
    ++FPosition;
    part.Name = ReadName();
    ReadAttributes(part, false);
    if (StartsWith("/>")) {
        part.Kind = TXmlPartKind::xkEmptyTag;
        FPosition += 2;
        return;
    }
    part.Kind = TXmlPartKind::xkStartTag;
    if (StartsWith(">"))
        ++FPosition;
}

void TXmlPullParser::ReadEndTag(TXmlPart& part)
{
    part.Kind = TXmlPartKind::xkEndTag;
    FPosition += 2;
    part.Name = ReadName();
    while (FPosition < FDocument.size() && FDocument[FPosition] != '<') {
        if (FDocument[FPosition++] == '>')
            return;
    }
}

void TXmlPullParser::ReadInstruction(TXmlPart& part)
{
    FPosition += 2;
    part.Name = ReadName();
    if (part.Name == "xml" && !FContentSeen) {
        part.Kind = TXmlPartKind::xkXmlDeclaration;
        ReadAttributes(part, true);
        if (StartsWith("?>"))
            FPosition += 2;
        else if (StartsWith(">"))
            ++FPosition;
        return;
    }
    part.Kind = TXmlPartKind::xkProcessingInstruction;
    SkipWhitespace();
    ReadDelimited(part, TXmlPartKind::xkProcessingInstruction, 0, "?>");
}

// Stops before ">", "/>", "<" (an unclosed tag) or, in the XML declaration, "?>".
void TXmlPullParser::ReadAttributes(TXmlPart& part, bool declaration)
{
    for (;;) {
        SkipWhitespace();
        if (FPosition >= FDocument.size())
            return;
        const char c = FDocument[FPosition];
        if (c == '>' || c == '<' || StartsWith("/>") || (declaration && StartsWith("?>")))
            return;
        if (!IsNameStart(c)) {
            ++FPosition;
            continue;
        }
        TXmlAttribute& attribute = part.Attributes.emplace_back();
        attribute.Name = ReadName();
        SkipWhitespace();
        if (!StartsWith("="))
            continue;
        ++FPosition;
        SkipWhitespace();
        const std::string_view value = ReadAttributeValue();
        if (declaration)
            attribute.Value = value;
        else
            Resolve(value, attribute.Value, 0);
    }
}

std::string_view TXmlPullParser::ReadAttributeValue()
{
    if (FPosition >= FDocument.size())
        return {};
    size_t start = FPosition;
    size_t end;
    if (IsQuote(FDocument[FPosition])) {
        ++start;
        end = std::min(FDocument.find(FDocument[FPosition], start), FDocument.size());
        FPosition = std::min(end + 1, FDocument.size());
    } else {
        end = start;
        while (end < FDocument.size() && !IsWhitespace(FDocument[end]) && FDocument[end] != '>'
               && FDocument[end] != '<')
            ++end;
        FPosition = end;
    }
    return FDocument.substr(start, end - start);
}

void TXmlPullParser::ReadDocType(TXmlPart& part)
{
    part.Kind = TXmlPartKind::xkDocType;
    FPosition += 9;
    const size_t start = FPosition;
    while (FPosition < FDocument.size()) {
        const char c = FDocument[FPosition];
        if (IsQuote(c)) {
            SkipQuoted();
        } else if (c == '[') {
            ++FPosition;
            ReadInternalSubset();
        } else if (c == '<') {
            break;
        } else {
            ++FPosition;
            if (c == '>')
                break;
        }
    }
    part.Content = FDocument.substr(start, FPosition - start);
}

void TXmlPullParser::ReadInternalSubset()
{
    while (FPosition < FDocument.size()) {
        const char c = FDocument[FPosition];
        if (c == ']') {
            ++FPosition;
            return;
        }
        if (StartsWith("<!ENTITY")) {
            ReadEntityDeclaration();
        } else if (StartsWith("<!--") || StartsWith("<?")) {
            const std::string_view close = StartsWith("<?") ? "?>" : "-->";
            const size_t end = FDocument.find(close, FPosition + 2);
            FPosition = end == std::string_view::npos ? FDocument.size() : end + close.size();
        } else if (c == '<') {
            SkipDeclaration();
        } else if (IsQuote(c)) {
            SkipQuoted();
        } else {
            ++FPosition;
        }
    }
}

// Only internal general entities are kept; parameter and external entities are skipped.
// The first declaration of a name binds.
void TXmlPullParser::ReadEntityDeclaration()
{
    FPosition += 8;
    SkipWhitespace();
    if (!StartsWith("%")) {
        const std::string_view name = ReadName();
        SkipWhitespace();
        if (!name.empty() && FPosition < FDocument.size() && IsQuote(FDocument[FPosition])) {
            const std::string_view value = ReadAttributeValue();
            FEntities.try_emplace(std::string(name), value);
        }
    }
    SkipDeclaration();
}

void TXmlPullParser::SkipQuoted()
{
    const size_t end = FDocument.find(FDocument[FPosition], FPosition + 1);
    FPosition = end == std::string_view::npos ? FDocument.size() : end + 1;
}

// Moves past the next ">" that is not inside quotes.
void TXmlPullParser::SkipDeclaration()
{
    while (FPosition < FDocument.size()) {
        const char c = FDocument[FPosition];
        if (IsQuote(c)) {
            SkipQuoted();
            continue;
        }
        ++FPosition;
        if (c == '>')
            return;
    }
}

// An "&" that does not start a known reference closed by ";" stays as it is.
void TXmlPullParser::Resolve(std::string_view raw, std::string& out, int depth)
{
    size_t i = 0;
    while (i < raw.size()) {
        const size_t amp = raw.find('&', i);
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
            Emit(out, "&", depth);
            i = amp + 1;
        }
    }
}

bool TXmlPullParser::ResolveReference(std::string_view name, std::string& out, int depth)
{
    if (name.empty())
        return false;
    if (name[0] == '#') {
        const char32_t character = CharacterReference(name);
        if (character == 0)
            return false;
        std::string encoded;
        if (FReferenceEncoding == TReferenceEncoding::reUtf8)
            AppendUtf8(encoded, character);
        else
            encoded += static_cast<char>(ToWindows1252(character));
        Emit(out, encoded, depth);
        return true;
    }
    if (const char c = PredefinedEntity(name)) {
        Emit(out, std::string_view(&c, 1), depth);
        return true;
    }
    const auto entity = FEntities.find(name);
    if (entity == FEntities.end() || depth >= kMaxEntityDepth || FExpandedBytes >= kMaxExpandedBytes)
        return false;
    Resolve(entity->second, out, depth + 1);
    return true;
}

// Counts what entity expansions produce as it is produced, so the limit holds mid-expansion.
void TXmlPullParser::Emit(std::string& out, std::string_view text, int depth)
{
    out.append(text);
    if (depth > 0)
        FExpandedBytes += text.size();
}

} // namespace flickr
