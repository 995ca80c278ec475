#include "app/WindowSlot.h"

#include "store/StoreErrors.h"

namespace app {

namespace {
// More windows than this share the last slot's place.
constexpr int SlotCount = 8;
} // namespace

WindowSlot::WindowSlot(const std::string& dataFolder)
{
    for (m_index = 0; m_index < SlotCount; ++m_index) {
        try {
            m_lock = std::make_unique<store::InstanceLock>(dataFolder + "Window" + std::to_string(m_index + 1));
            return;
        } catch (const store::StoreBusyError&) {
        } catch (const store::StoreError&) {
            // A folder that takes no lock file: the window stands where the first one would.
            m_index = 0;
            return;
        }
    }
    m_index = SlotCount - 1;
}

} // namespace app
