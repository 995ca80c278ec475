#pragma once
#include <string_view>

namespace base {

// Text without leading and trailing blanks and control characters (every byte up to " ").
std::string_view Trim(std::string_view text);

} // namespace base
