/*
 * Builds the block of text that tells a reader what a report covers. CoverageLines gathers
 * translated sentences in a fixed order, turns them into page text in one pass, and only then
 * inserts the link to the first changed line, which is markup already. CoverageRow wraps such
 * finished lines in a table row. Counts and positions are written through GroupedNumber, so they
 * follow the separator of the current translation.
 */
#include "scan/CoverageBlock.h"

#include "base/Format.h"
#include "base/Translation.h"
#include "scan/PageText.h"
#include "scan/Star.h"

namespace scan {

namespace {

std::string RunTime(const std::tm& started)
{
    char text[64];
    // The format needs 16 characters for a four-digit year, so 64 leaves ample room. strftime
    // returns 0 when the text does not fit, which would give an empty string.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &started);
    return std::string(text, length);
}

std::string Positions(const ReportCoverage& coverage, int32_t photosInReport)
{
    const std::string total = GroupedNumber(coverage.AlbumTotal);
    const std::string first = GroupedNumber(coverage.FirstPosition);
    // Without photos there is no last position: the range below would end one before its start.
    if (photosInReport <= 0)
        return base::_("No photo scanned");
    if (photosInReport == 1)
        return base::FillIn(base::_("Photo %s of %s"), {first, total});
    // Both ends are counted, hence the - 1: first position 101 with 50 photos ends at 150. The sum
    // is made in 64 bits, so it cannot overflow 32.
    const std::string last = GroupedNumber(int64_t{coverage.FirstPosition} + photosInReport - 1);
    return base::FillIn(base::_("Photos %s to %s of %s"), {first, last, total});
}

// Empty when the filters hid no line.
std::string HiddenLines(const HiddenByFilters& hidden)
{
    std::string stars;
    for (const Star star : AllStars) {
        // Star values start at 1 and Lines at 0, hence the - 1.
        const int32_t lines = hidden.Lines[static_cast<size_t>(star) - 1];
        if (lines == 0)
            continue;
        if (!stars.empty())
            stars += ", ";
        stars += base::_(StarCaption(star)) + " (" +
                 base::FillIn(base::_n("%s line", "%s lines", static_cast<uint64_t>(lines)), {GroupedNumber(lines)}) +
                 ")";
    }
    return stars.empty() ? stars : base::FillIn(base::_("Hidden by the filters: %s"), {stars});
}

} // namespace

std::vector<std::string> CoverageLines(const ReportCoverage& coverage, int32_t photosInReport,
                                       const HiddenByFilters& hidden, const RowFindings& findings)
{
    std::vector<std::string> lines;
    // A photo address alone decides the kind of report; a single photo gets neither the user nor
    // the positions line.
    const bool singlePhoto = !coverage.PhotoAddress.empty();
    if (singlePhoto)
        lines.push_back(base::FillIn(base::_("Single photo: %s"), {coverage.PhotoAddress}));
    else
        lines.push_back(base::FillIn(base::_("User ID: %s"), {coverage.UserId}));
    lines.push_back(base::FillIn(base::_("Scan of %s"), {RunTime(coverage.Started)}));
    if (!singlePhoto) {
        std::string positions = Positions(coverage, photosInReport);
        if (findings.PhotosWithoutAwards > 0)
            positions += " \u2014 " + base::FillIn(base::_n("%s without an award", "%s without awards",
                                                            static_cast<uint64_t>(findings.PhotosWithoutAwards)),
                                                   {GroupedNumber(findings.PhotosWithoutAwards)});
        lines.push_back(std::move(positions));
    }
    if (std::string hiddenLines = HiddenLines(hidden); !hiddenLines.empty())
        lines.push_back(std::move(hiddenLines));
    if (hidden.Photos > 0)
        lines.push_back(base::FillIn(base::_n("%s photo not shown: the filters hide all its lines",
                                              "%s photos not shown: the filters hide all their lines",
                                              static_cast<uint64_t>(hidden.Photos)),
                                     {GroupedNumber(hidden.Photos)}));
    if (coverage.Stopped)
        lines.push_back(base::_("Stopped before the end: the report covers the photos scanned until then"));
    // The changed-lines link is inserted after this loop because it brings its own "<br>" and
    // tags; here it would get a second "<br>".
    for (std::string& line : lines)
        line = AsPageText(line) + "<br>";
    if (findings.ChangedLines > 0) {
        const std::string changed =
            base::FillIn(base::_n("%s line changed", "%s lines changed", static_cast<uint64_t>(findings.ChangedLines)),
                         {GroupedNumber(findings.ChangedLines)});
        // After the positions: what the run found comes before what the filters did with it.
        const auto after = lines.begin() + (singlePhoto ? 2 : 3);
        // The offset counts the lines that are pushed unconditionally before this one: address and
        // run time for a single photo (2), user, run time and positions for an album (3). Adding
        // or removing a line among those means changing the offset.
        lines.insert(after, "<a href=\"#" + std::string(FirstChangeAnchor) + "\">" + AsPageText(changed) + "</a><br>");
    }
    return lines;
}

std::string CoverageRow(const std::vector<std::string>& lines)
{
    // The lines go in as they are, so they must be page text already.
    std::string row = "    <tr class=\"coverage\">\r\n"
                      "      <td colspan=\"2\">\r\n";
    for (const std::string& line : lines)
        row += "        " + line + "\r\n";
    return row + "      </td>\r\n"
                 "    </tr>";
}

std::string GroupedNumber(int64_t n)
{
    const std::string digits = std::to_string(n);
    const size_t sign = n < 0 ? 1 : 0;
    // Translators give the separator their language puts between groups of three digits.
    const std::string separator = base::_(",");
    std::string grouped = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits is left, but not before the
        // first digit: 2340 gets one with three digits left, and -123456 becomes -123,456 with
        // none after the minus sign.
        if (i > sign && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

} // namespace scan
