#include "flickr/WebParams.h"

#include <algorithm>

namespace flickr {

void WebParams::SetParam(const std::string& name, ParamMode mode, const std::string& value)
{
    const auto existing =
        std::find_if(m_params.begin(), m_params.end(), [&name](const Param& param) { return param.first == name; });
    if (mode == ParamMode::SendIfNotEmpty && value.empty()) {
        if (existing != m_params.end())
            m_params.erase(existing);
    } else if (existing != m_params.end()) {
        existing->second = value;
    } else {
        m_params.emplace_back(name, value);
    }
}

std::string WebParams::Text() const
{
    std::string text;
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += m_params[i].first + "=" + m_params[i].second;
    }
    return text;
}

std::string WebParams::QueryString() const
{
    std::string query;
    for (const auto& [name, value] : m_params) {
        if (!query.empty())
            query += '&';
        query += UrlEncode(name);
        query += '=';
        query += UrlEncode(value);
    }
    return query;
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
