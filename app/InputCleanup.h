#pragma once
#include <string>
#include <string_view>

namespace app {

// The user id as typed, reduced to upper case digits, "@" and "N" (the Edit1 exit clean-up).
std::string CleanUserId(std::string_view text);

// A photo page address reduced to prefix + user + "/" + photo id, or empty when it is not one
// (the Edit2 exit clean-up). prefix is expected in lower case.
std::string CleanPhotoPageAddress(std::string_view text, std::string_view prefix);

} // namespace app
