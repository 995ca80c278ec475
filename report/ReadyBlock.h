#pragma once
// The block above a report's rows that says, for each award group linked to a group on the
// service, what is ready to post to its pool.
#include <optional>
#include <string>
#include <vector>

namespace report {

struct ReadyPhoto {
    std::string PageAddress;
    std::string PictureAddress;
    std::string Title; // as the reply wrote it
};

struct ReadyGroup {
    std::string Name;  // the award group's
    std::string Limit; // LimitText
    std::vector<ReadyPhoto> Photos;
};

// A group's posting limit as the service states it: "2 of 5 left today", "… this week",
// "… this month"; "No limit" for none; "4 a day" when the remainder is not given.
std::string LimitText(const std::string& mode, int count, std::optional<int> remaining);

// The block, an element with id "ready", as lines of the page; nothing when no group is linked,
// so the page of a run without links is as it always was.
std::vector<std::string> ReadyBlock(const std::vector<ReadyGroup>& groups);

} // namespace report
