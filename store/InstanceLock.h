#pragma once
#include <string>

namespace store {

// The one Quillmark that may use a store: an advisory lock on the file storePath + ".lock",
// held for the object's life and released by the system however the program ends. A second
// Quillmark on the same data folder is refused at once rather than kept waiting.
class InstanceLock {
public:
    // Raises StoreBusyError while another holds the lock, StoreError when the file cannot be made.
    explicit InstanceLock(const std::string& storePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    int m_descriptor = -1;
};

} // namespace store
