#pragma once
// A file descriptor owned for the object's life, and reading one to its end.
#include <cstddef>
#include <string>

namespace base {

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }
    // Closes the descriptor held, if any, and holds descriptor instead.
    void Reset(int descriptor = -1);

private:
    int m_descriptor;
};

// Everything left to read from descriptor; raises FileError naming path when a read fails (a
// folder opens like a file but fails here).
std::string ReadToEnd(int descriptor, const std::string& path);
// The same, but no more than maxBytes of it: the rest stays unread.
std::string ReadUpTo(int descriptor, const std::string& path, size_t maxBytes);

} // namespace base
