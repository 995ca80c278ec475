#pragma once
#include <string>

#include "groups/GroupData.h"
#include "rtl/StringList.h"
#include "rtl/WindowOperations.h"

namespace groups {

// The next value of the group definitions: the first line of GroupLines that is not a comment,
// trimmed of characters 0 to 32 at both ends; empty when the lines are used up. Every line
// looked at is removed.
std::string ReadGroupLine(rtl::TStringList& GroupLines);

// Turns the lines of GroupInfo.txt into the group table, six values per group, stopping at the
// first faulty group with a message box that shows it. Sets GroupCount (0 on failure) and the
// status text; true when the whole list was read without error.
bool LoadGroupList(rtl::TStringList& GroupLines, TGroupTable& groups, rtl::TWindowOperations& window);

} // namespace groups
