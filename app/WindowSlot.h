#pragma once
// Which of the Quillmark windows open on one data folder this one is, so a second window stands
// beside the first instead of exactly on top of it.
#include <memory>
#include <string>

#include "store/InstanceLock.h"

namespace app {

class WindowSlot {
public:
    // Takes the first free slot of dataFolder (ending with "/"), held for the object's life.
    explicit WindowSlot(const std::string& dataFolder);

    // 0 for the first window; every slot taken counts, up to a few.
    int Index() const { return m_index; }

private:
    std::unique_ptr<store::InstanceLock> m_lock;
    int m_index = 0;
};

} // namespace app
