#pragma once
#include <string>

#include "base/StringList.h"
#include "groups/GroupData.h"
#include "groups/GroupListView.h"

namespace groups {

// The file beside GroupInfo.txt that gives groups rules of their own.
inline constexpr const char* GroupRulesFileName = "GroupRules.txt";

// Reads the lines of the group rules file at path into the groups of the table, which GroupInfo.txt
// filled. A section begins with a group's name in square brackets; its lines, in any order:
//   once per member             a member's further awards on the same photo do not count
//   exempt: <Flickr id>         ...except this member's (one id per line)
//   award: <text>               a further award text of the group
//   refinement: <text>          the refining text of the award line right above it
//   disqualifier: <text>        a comment holding the text is no award of the group
//   owner's comments: skip      (or count) the photo's owner's own comments
// Blank lines and lines beginning with # are left out; the words before the colon may be in any
// case. On the first fault a message box shows it (what, the file and line, what is wrong there,
// the line as read), the status says where it lies and that Start waits for it, no group keeps
// rules, and false is returned. Groups without a section count by their six values alone.
bool LoadGroupRules(const std::string& path, const base::StringList& lines, GroupTable& groups, GroupListView& view);

// No rules file: every group counts by its six values alone.
void ClearGroupRules(GroupTable& groups);

} // namespace groups
