#include "scan/PoolStore.h"

#include "base/Translation.h"
#include "store/Store.h"
#include "store/StoreErrors.h"

namespace scan {

std::unique_ptr<store::Store> OpenPoolStore(const std::string& dataFolder, ScanView& window)
{
    std::unique_ptr<store::Store> opened;
    try {
        opened = std::make_unique<store::Store>(dataFolder);
    } catch (const store::StoreBusyError& error) {
        window.ShowMessage(error.Message);
        return nullptr;
    } catch (const store::StoreError& error) {
        // Every add is kept there: without it nothing is posted or linked.
        window.ShowMessage(error.Message + "\r\n" + base::_("Nothing was posted or linked."));
        return nullptr;
    }
    if (const auto& setAside = opened->SetAside())
        window.ShowMessage(store::SetAsideMessage(*setAside));
    return opened;
}

} // namespace scan
