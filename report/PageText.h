#pragma once
#include <string>
#include <string_view>

namespace report {

// A text written into an HTML page as text, never as markup: "<", ">" and '"' become entities.
// "&" is left alone, so the entities the service already wrote come through as they were.
std::string AsPageText(std::string_view text);

} // namespace report
