#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace scan {

// What the rows of a report cover, as the run that read them noted it.
struct ReportCoverage {
    std::string UserId;        // whose album; empty for a single photo
    std::string PhotoAddress;  // the single photo's address; empty for an album
    std::tm Started{};         // when the run began reading photos, local time
    int32_t FirstPosition = 1; // the first photo's position in the album, counted from the newest
    int32_t PhotosScanned = 0; // photos read from FirstPosition on
    int32_t AlbumTotal = 0;    // photos in the album when it was listed
    bool Stopped = false;      // the run was stopped before the last photo it set out to read
    int32_t PhotosAsked = 0;   // photos the run set out to read
};

// What the report's rows found, for the lines above them.
struct RowFindings {
    int32_t PhotosWithoutAwards = 0; // photos read, in the positions asked, with no award at all
    int32_t ChangedLines = 0;        // group lines shown whose star changed since the previous run
};

// The anchor of the first group line whose star changed, which the lines above the rows link to.
inline constexpr const char* FirstChangeAnchor = "first-change";

// What the report's filters left out of its rows.
struct HiddenByFilters {
    std::array<int32_t, 4> Lines{}; // group lines, by star, Passed first
    int32_t Photos = 0;             // photos with no line left, not shown at all
};

} // namespace scan
