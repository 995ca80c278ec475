#pragma once
// Name=value fields joined with "&", as OAuth replies and callback queries carry them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// Names and values, in order; a name may repeat.
using FieldList = std::vector<std::pair<std::string, std::string>>;

// The fields in order, decoded ("+" as a blank, %XX as its byte; a "%" not followed by two hex
// digits stays as it is). A field without "=" has an empty value.
FieldList DecodeFormFields(std::string_view text);

// The value of the first field with that name; nothing when there is none.
std::optional<std::string> FormValue(const FieldList& fields, std::string_view name);

} // namespace base
