/*
 * Stores the links a user made by hand between award groups and groups on the service, and takes
 * the linked names out of the summary already at hand.
 */
#include "scan/HandLinks.h"

#include "base/Format.h"
#include "base/Translation.h"
#include "scan/PoolStore.h"
#include "store/Store.h"
#include "store/StoreErrors.h"

namespace scan {

bool KeepHandLinks(const std::string& dataFolder, const std::map<std::string, store::GroupLink>& links,
                   ScanView& window)
{
    const auto store = OpenPoolStore(dataFolder, window);
    if (!store)
        return false;
    try {
        // An error ends the loop at that link: those after it are not tried, and the result is
        // false.
        for (const auto& [awardGroup, link] : links)
            store->Pools().Link(awardGroup, link);
    } catch (const store::StoreError& error) {
        window.ShowMessage(error.Message);
        return false;
    }
    window.ShowStatus(base::FillIn(base::_n("%s group linked: the next run reads what its pool holds",
                                            "%s groups linked: the next run reads what their pools hold", links.size()),
                                   {std::to_string(links.size())}));
    return true;
}

PoolSummary AfterLinking(PoolSummary summary, const std::map<std::string, store::GroupLink>& links)
{
    // The summary is a copy, so the caller's own stays unchanged. Names must match the map's keys
    // exactly.
    std::erase_if(summary.UnlinkedAwardGroups, [&links](const std::string& name) { return links.contains(name); });
    return summary;
}

} // namespace scan
