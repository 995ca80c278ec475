#include "scan/PoolStore.h"

#include "base/Format.h"
#include "base/Translation.h"
#include "store/Store.h"
#include "store/StoreErrors.h"

namespace scan {

namespace {

constexpr const char* StoreHeldElsewhereMessage =
    "Another Quillmark is running on the store \"%s\".\r\nNothing was posted or linked: try again once its run "
    "has ended.";

} // namespace

std::unique_ptr<store::Store> OpenPoolStore(const std::string& dataFolder, ScanView& window)
{
    std::unique_ptr<store::Store> opened;
    try {
        opened = std::make_unique<store::Store>(dataFolder);
    } catch (const store::StoreBusyError&) {
        // The store's own words send the user to Start, which is not what was pressed.
        window.ShowMessage(base::FillIn(base::_(StoreHeldElsewhereMessage), {dataFolder + store::Store::FileName}));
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
