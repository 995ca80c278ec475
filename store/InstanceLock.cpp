#include "store/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/Format.h"
#include "base/ReplaceFile.h"
#include "base/Translation.h"
#include "store/StoreErrors.h"

namespace store {

InstanceLock::InstanceLock(const std::string& storePath)
{
    const std::string path = storePath + ".lock";
    // Close-on-exec: a browser started from the program must not hold the lock after it ends.
    m_descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_descriptor < 0 && errno == ELOOP)
        throw UnusableStoreError(path, base::SymbolicLinkRefused, 0);
    if (m_descriptor < 0)
        throw UnusableStoreError(storePath, std::strerror(errno), 0);
    // flock, not fcntl: it belongs to this open file, so SQLite closing its own descriptors of
    // the store never lets it go, and a second lock in the same process is refused as well.
    int result;
    do
        result = ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    const int error = errno;
    ::close(m_descriptor);
    if (error == EWOULDBLOCK)
        throw StoreBusyError(base::FillIn(
            base::_("Another Quillmark is running on the store \"%s\".\r\nWait until its run has ended, or stop "
                    "it, then press Start again."),
            {storePath}));
    throw UnusableStoreError(storePath, std::strerror(error), 0);
}

InstanceLock::~InstanceLock()
{
    ::close(m_descriptor);
}

} // namespace store
