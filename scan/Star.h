#pragma once

namespace scan {

// A group line's status in the report, shown by a coloured star; the window has one filter each.
enum class Star { Passed = 1, SecondChance, LastChance, Failed };

} // namespace scan
