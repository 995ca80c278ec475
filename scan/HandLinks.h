#pragma once
// Award groups the user links by hand to groups on the service, when no name matched.
#include <map>
#include <string>

#include "scan/ReadyToPost.h"
#include "scan/ScanView.h"
#include "store/PoolRecords.h"

namespace scan {

// Keeps the links in the store of dataFolder, by award-group name; false when the store could not
// be had, which the window has been told. The next run reads the linked groups' pools.
bool KeepHandLinks(const std::string& dataFolder, const std::map<std::string, store::GroupLink>& links,
                   ScanView& window);

// The summary once those links are kept: their award groups are no longer among the unlinked.
PoolSummary AfterLinking(PoolSummary summary, const std::map<std::string, store::GroupLink>& links);

} // namespace scan
