#pragma once
// The store as linking and posting hold it: on the window's worker, one piece of work at a time,
// as a run holds it.
#include <memory>
#include <string>

#include "scan/ScanView.h"

namespace store {
class Store;
}

namespace scan {

// The store of dataFolder (ending with "/"), held while the result lives; none when another
// Quillmark holds it or it cannot be used, which the window has then been told in a message.
// A damaged store set aside for a new one is told too.
std::unique_ptr<store::Store> OpenPoolStore(const std::string& dataFolder, ScanView& window);

} // namespace scan
