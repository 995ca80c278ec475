#include "base/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

#include "base/Errors.h"
#include "base/Format.h"

namespace base {

void Descriptor::Reset(int descriptor)
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = descriptor;
}

std::string ReadToEnd(int descriptor, const std::string& path)
{
    return ReadUpTo(descriptor, path, std::numeric_limits<size_t>::max());
}

std::string ReadUpTo(int descriptor, const std::string& path, size_t maxBytes)
{
    std::string content;
    char chunk[65536];
    while (content.size() < maxBytes) {
        const ssize_t got = ::read(descriptor, chunk, std::min(sizeof chunk, maxBytes - content.size()));
        if (got == 0)
            return content;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(Format("Cannot read file \"%s\". %s", path.c_str(), std::strerror(errno)));
        }
        content.append(chunk, static_cast<size_t>(got));
    }
    return content;
}

} // namespace base
