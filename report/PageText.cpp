/*
 * Escapes text for an HTML page one character at a time, in a single pass, so inserted entities
 * are never escaped again.
 */
#include "report/PageText.h"

namespace report {

std::string AsPageText(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<': safe += "&lt;"; break;
        case '>': safe += "&gt;"; break;
        case '"': safe += "&quot;"; break;
        default: safe += c;
        }
    }
    return safe;
}

} // namespace report
