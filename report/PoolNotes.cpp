/*
 * Builds the short mark about a photo's pool state and posting date, joining whichever of the two
 * the note holds.
 */
#include "report/PoolNotes.h"

#include <ctime>

#include "base/Format.h"
#include "base/Translation.h"
#include "report/PageText.h"

namespace report {

namespace {

std::string LocalDate(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return std::string(text, length);
}

} // namespace

std::string PoolNoteMark(const PoolNote& note)
{
    std::string text;
    if (note.State)
        text = *note.State == store::PoolState::InPool ? base::_("in pool") : base::_("pending");
    // The comma appears only after a state: "in pool, posted on 2026-12-18", but "posted on
    // 2026-12-18" alone.
    if (note.PostedAt)
        text += (text.empty() ? "" : ", ") + base::FillIn(base::_("posted on %s"), {LocalDate(*note.PostedAt)});
    // Escaping covers the joined words, translations included, before the span goes round them.
    return text.empty() ? text : " <span class=\"pool\">" + AsPageText(text) + "</span>";
}

} // namespace report
