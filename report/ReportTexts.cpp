/*
 * Collects the fixed wording of the report page under the names its templates use. WritePage adds
 * the coverage and ready texts to this map and then fills the header and footer from it.
 */
#include "report/ReportTexts.h"

#include "base/Translation.h"
#include "report/PageText.h"

namespace report {

namespace {

std::string Legend(const ReportView& window)
{
    std::string legend;
    for (const awards::Star star : awards::AllStars) {
        // The legend explains only the stars whose lines the rows may show; with every filter off
        // it is empty.
        if (!window.IsStarShown(star))
            continue;
        if (!legend.empty())
            legend += "\r\n";
        legend += std::string("  <span><img alt=\"\" src=\"") + awards::StarPicture(star) + "\"> " +
                  AsPageText(base::_(awards::StarCaption(star))) + "</span>";
    }
    return legend;
}

} // namespace

TemplateTexts PageTexts(const ReportView& window)
{
    TemplateTexts texts = {
        {"language", base::TextLanguage()},
        {"title", base::_("Quillmark - award results")},
        {"heading", base::_("Award results")},
        {"photo-column", base::_("Photo")},
        {"groups-column", base::_("Awards per group (required / second chance / last chance)")},
        {"totals-heading", base::_("Totals per group")},
        {"footer-note", base::_("Written by Quillmark. In brackets: the awards a group requires to pass, for a second "
                                "chance and for a last chance; \"-\" means the group has no such step.")},
    };
    // Escapes the plain texts in one place, so a new entry above needs no call of its own.
    for (auto& [name, text] : texts)
        text = AsPageText(text);
    // Added after the loop because it is markup already; escaping it would show its tags as text.
    texts.emplace("legend", Legend(window));
    return texts;
}

} // namespace report
