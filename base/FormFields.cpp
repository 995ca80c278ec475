#include "base/FormFields.h"

#include <algorithm>

namespace base {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Decode(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            result += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            result += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

FieldList DecodeFormFields(std::string_view text)
{
    FieldList fields;
    while (!text.empty()) {
        const std::string_view field = text.substr(0, text.find('&'));
        const size_t equals = field.find('=');
        if (!field.empty())
            fields.emplace_back(Decode(field.substr(0, equals)),
                                equals == std::string_view::npos ? "" : Decode(field.substr(equals + 1)));
        text.remove_prefix(std::min(field.size() + 1, text.size()));
    }
    return fields;
}

std::optional<std::string> FormValue(const FieldList& fields, std::string_view name)
{
    for (const auto& [fieldName, value] : fields)
        if (fieldName == name)
            return value;
    return std::nullopt;
}

} // namespace base
