#pragma once
#include <cstddef>
#include <string>

#include "groups/GroupData.h"
#include "base/StringList.h"
#include "groups/GroupListView.h"

namespace groups {

// The next value of the group definitions: the first line from groupLines[next] on that is not
// a comment, trimmed of characters 0 to 32 at both ends; empty when the lines are used up. next
// moves past every line looked at.
std::string ReadGroupLine(const base::StringList& groupLines, size_t& next);

// Turns the lines of GroupInfo.txt into the group table, six values per group, stopping at the
// first faulty group with a message box that shows it. The groups read replace those of the table
// (none on failure); sets the status text; true when the whole list was read without error. The
// lines read are removed.
bool LoadGroupList(base::StringList& groupLines, GroupTable& groups, GroupListView& view);

} // namespace groups
