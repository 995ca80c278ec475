#pragma once
#include <cstddef>
#include <string>

#include "groups/GroupData.h"
#include "base/StringList.h"
#include "groups/GroupListView.h"

namespace groups {

// One value of the group definitions and the number of the line it stands on, counted from 1;
// 0 when the lines ran out before it.
struct GroupValue {
    std::string Text;
    size_t Line = 0;
};

// The next value of the group definitions: the first line from groupLines[next] on that is not
// a comment, trimmed of characters 0 to 32 at both ends; empty when the lines are used up. next
// moves past every line looked at.
GroupValue ReadGroupLine(const base::StringList& groupLines, size_t& next);

// Turns the lines of the file at path into the group table, six values per group, stopping at
// the first faulty group with a message box that shows it: the fault, where in the file it lies
// and what is wrong there, then the group as read. The groups read replace those of the table
// (none on failure); sets the status text, which after a fault says where it lies and that Start
// waits for it; true when the whole list was read without error. The lines read are removed.
bool LoadGroupList(const std::string& path, base::StringList& groupLines, GroupTable& groups, GroupListView& view);

} // namespace groups
