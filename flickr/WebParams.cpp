#include "flickr/WebParams.h"

#include <algorithm>

#include "base/Errors.h"

namespace flickr {

namespace {

std::string NameOf(const std::string& entry)
{
    const size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(0, eq);
}

} // namespace

void StringArray::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw base::ListIndexError(index);
}

void StringArray::Put(int index, const std::string& text)
{
    CheckIndex(index);
    m_entries[static_cast<size_t>(index)] = text;
}

void StringArray::Delete(int index)
{
    CheckIndex(index);
    m_entries.erase(m_entries.begin() + index);
}

void StringArray::Insert(int index, const std::string& text)
{
    CheckIndex(index);
    m_entries.insert(m_entries.begin() + index, text);
}

std::string StringArray::NameAt(int index) const
{
    CheckIndex(index);
    return NameOf(m_entries[static_cast<size_t>(index)]);
}

int StringArray::IndexOfName(std::string_view name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (NameOf(m_entries[i]) == name)
            return static_cast<int>(i);
    return -1;
}

std::string StringArray::ValueOf(std::string_view name) const
{
    const int index = IndexOfName(name);
    if (index < 0)
        return {};
    const std::string& entry = m_entries[static_cast<size_t>(index)];
    const size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

void StringArray::SetValue(const std::string& name, const std::string& value)
{
    const int index = IndexOfName(name);
    if (index >= 0)
        Put(index, name + "=" + value);
    else
        Add(name + "=" + value);
}

std::string StringArray::Text() const
{
    std::string text;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += m_entries[i];
    }
    return text;
}

void WebParams::SetParam(const std::string& name, int mode, const std::string& value)
{
    if (mode == SendAlways || (mode == SendIfNotEmpty && !value.empty())) {
        m_params.SetValue(name, value);
    } else if (mode == SendIfNotEmpty) {
        const int index = m_params.IndexOfName(name);
        if (index >= 0)
            m_params.Delete(index);
    }
}

void WebParams::InsertParam(int index, const std::string& name, const std::string& value)
{
    const int existing = m_params.IndexOfName(name);
    if (existing >= 0)
        m_params.Delete(existing);
    m_params.Insert(index, name + "=" + value);
}

std::string WebParams::QueryString() const
{
    std::string query;
    for (int i = 0; i < m_params.Count(); ++i) {
        if (!query.empty())
            query += '&';
        const std::string name = m_params.NameAt(i);
        query += UrlEncode(name);
        query += '=';
        query += UrlEncode(m_params.ValueOf(name));
    }
    return query;
}

std::vector<std::pair<std::string, std::string>> WebParams::Pairs() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < m_params.Count(); ++i) {
        const std::string name = m_params.NameAt(i);
        pairs.emplace_back(name, m_params.ValueOf(name));
    }
    return pairs;
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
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
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace flickr
