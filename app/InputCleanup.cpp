#include "app/InputCleanup.h"

namespace app {

namespace {

// Blanks and control characters, as the text boxes' trimming understands them.
bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string CleanUserId(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || c == '@' || c == 'N')
            result += c;
    }
    return result;
}

std::string CleanPhotoPageAddress(std::string_view text, std::string_view prefix)
{
    std::string lower(Trim(text));
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (!std::string_view(lower).starts_with(prefix))
        return {};

    std::string_view rest = std::string_view(lower).substr(prefix.size());
    const size_t userEnd = rest.find('/');
    if (userEnd == std::string_view::npos)
        return {};

    std::string result(prefix);
    result += rest.substr(0, userEnd + 1);
    rest.remove_prefix(userEnd + 1);
    result += rest.substr(0, rest.find('/'));
    return result;
}

} // namespace app
