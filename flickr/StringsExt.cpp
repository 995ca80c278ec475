#include "flickr/StringsExt.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace flickr {

namespace {

std::string NameOf(const std::string& entry)
{
    const size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(0, eq);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t hit; (hit = text.find(from, start)) != std::string::npos; start = hit + from.size()) {
        result.append(text, start, hit - start);
        result.append(to);
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

rtl::EConvertError CannotAssign(const rtl::TObject& source, const rtl::TObject& target)
{
    return rtl::EConvertError(rtl::Format("Cannot assign a %s to a %s", source.ClassName().c_str(),
                                          target.ClassName().c_str()));
}

} // namespace

void TStringArray::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::ListIndexError(index);
}

void TStringArray::UpdateCount()
{
    FCount = static_cast<int32_t>(FEntries.size());
}

void TStringArray::Grow(int delta)
{
    const long long size = static_cast<long long>(FEntries.size()) + delta;
    FEntries.resize(static_cast<size_t>(std::max(0LL, size)));
    UpdateCount();
}

std::string TStringArray::Get(int index) const
{
    CheckIndex(index);
    return FEntries[static_cast<size_t>(index)];
}

void TStringArray::Put(int index, const std::string& text)
{
    CheckIndex(index);
    FEntries[static_cast<size_t>(index)] = text;
}

int TStringArray::Count() const
{
    return FCount;
}

void TStringArray::Add(const std::string& text)
{
    FEntries.push_back(text);
    UpdateCount();
}

void TStringArray::AddStrings(const rtl::TStringList& list)
{
    for (const auto& line : list.Lines)
        Add(line);
}

void TStringArray::AddStrings(const TStringArray& other)
{
    // A copy first, so adding an array to itself doubles it instead of chasing its own end.
    const std::vector<std::string> entries = other.FEntries;
    for (const auto& entry : entries)
        Add(entry);
}

void TStringArray::Assign(const TStringArray& other)
{
    if (&other == this)
        return;
    Clear();
    AddStrings(other);
}

void TStringArray::Assign(const rtl::TObject& object)
{
    const auto* list = dynamic_cast<const rtl::TStringList*>(&object);
    if (!list)
        throw CannotAssign(object, *this);
    Clear();
    AddStrings(*list);
}

void TStringArray::AssignTo(TStringArray& other) const
{
    other.Assign(*this);
}

void TStringArray::AssignTo(rtl::TObject& object) const
{
    auto* list = dynamic_cast<rtl::TStringList*>(&object);
    if (!list)
        throw CannotAssign(*this, object);
    list->SetText(Text());
}

void TStringArray::Clear()
{
    FEntries.clear();
    UpdateCount();
}

void TStringArray::Delete(int index)
{
    CheckIndex(index);
    FEntries.erase(FEntries.begin() + index);
    UpdateCount();
}

int TStringArray::IndexOf(const std::string& text) const
{
    const auto it = std::find(FEntries.begin(), FEntries.end(), text);
    return it == FEntries.end() ? -1 : static_cast<int>(it - FEntries.begin());
}

void TStringArray::Insert(int index, const std::string& text)
{
    CheckIndex(index);
    FEntries.insert(FEntries.begin() + index, text);
    UpdateCount();
}

std::string TStringArray::NameAt(int index) const
{
    CheckIndex(index);
    return NameOf(FEntries[static_cast<size_t>(index)]);
}

int TStringArray::IndexOfName(std::string_view name) const
{
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (NameOf(FEntries[i]) == name)
            return static_cast<int>(i);
    return -1;
}

std::string TStringArray::ValueOf(std::string_view name) const
{
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const std::string& entry = FEntries[static_cast<size_t>(index)];
    const size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

void TStringArray::SetValue(const std::string& name, const std::string& value)
{
    const int index = IndexOfName(name);
    if (index >= 0)
        Put(index, name + "=" + value);
    else
        Add(name + "=" + value);
}

std::string TStringArray::Text() const
{
    std::string text;
    for (size_t i = 0; i < FEntries.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += FEntries[i];
    }
    return text;
}

void TStringArray::SetText(std::string_view text)
{
    Clear();
    std::string normalised(text);
    ReplaceAll(normalised, "\r\n", "\n");
    ReplaceAll(normalised, "\n\r", "\n");
    std::replace(normalised.begin(), normalised.end(), '\r', '\n');
    size_t start = 0;
    while (start < normalised.size()) {
        const size_t end = normalised.find('\n', start);
        if (end == std::string::npos) {
            Add(normalised.substr(start));
            return;
        }
        Add(normalised.substr(start, end - start));
        start = end + 1;
    }
}

void TWebParams::SetParam(const std::string& name, int mode, const std::string& value)
{
    if (mode == pmAlways || (mode == pmIfNotEmpty && !value.empty())) {
        FParams.SetValue(name, value);
    } else if (mode == pmIfNotEmpty) {
        const int index = FParams.IndexOfName(name);
        if (index >= 0)
            FParams.Delete(index);
    }
}

void TWebParams::InsertParam(int index, const std::string& name, const std::string& value)
{
    const int existing = FParams.IndexOfName(name);
    if (existing >= 0)
        FParams.Delete(existing);
    FParams.Insert(index, name + "=" + value);
}

std::string TWebParams::QueryString() const
{
    std::string query;
    for (int i = 0; i < FParams.Count(); ++i) {
        if (!query.empty())
            query += '&';
        const std::string name = FParams.NameAt(i);
        query += UrlEncode(name);
        query += '=';
        query += UrlEncode(FParams.ValueOf(name));
    }
    return query;
}

void TWebParams::InsertLine(int index, const std::string& text)
{
    FParams.Insert(index, text);
}

void TWebParams::AddLines(const rtl::TStringList& list)
{
    FParams.AddStrings(list);
    FParams.SetText(FParams.Text());
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded += '+';
        } else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace flickr
