/*
 * Replaces the named placeholders of a template in a single pass from left to right, and tells
 * whether a text holds a given one. The name between the braces has to match a key exactly, spaces
 * included.
 */
#include "report/ReportTemplate.h"

namespace report {

std::string FillTemplate(std::string_view text, const TemplateTexts& texts)
{
    std::string filled;
    filled.reserve(text.size());
    // Everything before this position has been copied or replaced.
    size_t at = 0;
    for (size_t open = text.find("{{"); open != std::string_view::npos; open = text.find("{{", at)) {
        const size_t close = text.find("}}", open + 2);
        if (close == std::string_view::npos)
            break;
        const auto found = texts.find(text.substr(open + 2, close - open - 2));
        if (found == texts.end()) {
            // Not a placeholder from here; one may still start at the next brace.
            filled.append(text.substr(at, open + 1 - at));
            // Moves on by one brace only: in "{{{title}}" the first try reads the name "{title",
            // and the next finds "title".
            at = open + 1;
            continue;
        }
        filled.append(text.substr(at, open - at));
        filled += found->second;
        at = close + 2;
    }
    // Copies the rest, including an opening "{{" that is never closed.
    filled.append(text.substr(at));
    return filled;
}

bool Places(std::string_view text, std::string_view name)
{
    const std::string placeholder = "{{" + std::string(name) + "}}";
    return text.find(placeholder) != std::string_view::npos;
}

} // namespace report
