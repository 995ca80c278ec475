#pragma once
#include <string>
#include <string_view>

namespace app {

// The user id as typed, reduced to upper case digits, "@" and "N" (tidied when the field is left).
std::string CleanUserId(std::string_view text);

// A photo page address reduced to prefix + user + "/" + photo id, or a short link reduced to
// "https://flic.kr/p/" (or "http://flic.kr/p/") + its id, or empty when it is neither (tidied
// when the field is left). prefix is expected in lower case; an "http://" prefix is accepted in
// its "https://" form too, which is kept. A short link's id keeps its case and must decode.
std::string CleanPhotoPageAddress(std::string_view text, std::string_view prefix);

} // namespace app
