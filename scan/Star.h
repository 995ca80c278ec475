#pragma once

namespace scan {

// A group line's status in the report, shown by a coloured star; the window has one filter each.
enum class Star { Passed = 1, SecondChance, LastChance, Failed };

inline constexpr Star AllStars[] = {Star::Passed, Star::SecondChance, Star::LastChance, Star::Failed};

// The star's picture, beside the report.
inline const char* StarPicture(Star star)
{
    switch (star) {
    case Star::Passed: return "green.gif";
    case Star::SecondChance: return "yellow.gif";
    case Star::LastChance: return "purple.gif";
    case Star::Failed: break;
    }
    return "red.gif";
}

// The caption of the star's filter in the window, in English; the report's legend says the same.
inline const char* StarCaption(Star star)
{
    switch (star) {
    case Star::Passed: return "Passed";
    case Star::SecondChance: return "Second chance";
    case Star::LastChance: return "Last chance";
    case Star::Failed: break;
    }
    return "Forget it";
}

} // namespace scan
