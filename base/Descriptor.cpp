#include "base/Descriptor.h"

#include <cerrno>
#include <cstring>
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
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            return content;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(Format("Cannot read file \"%s\". %s", path.c_str(), std::strerror(errno)));
        }
        content.append(chunk, static_cast<size_t>(got));
    }
}

} // namespace base
