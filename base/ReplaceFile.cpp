#include "base/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Errors.h"
#include "base/Format.h"

namespace base {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& target)
{
    throw FileError(Format("%s \"%s\". %s", what, target.c_str(), std::strerror(errno)));
}

// The temporary file until it has been renamed into place: closed and removed otherwise.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : m_path(target + ".XXXXXX")
    {
        m_descriptor = ::mkstemp(m_path.data());
        if (m_descriptor < 0)
            Fail("Cannot create file", target);
    }
    ~TemporaryFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view text, mode_t mode, const std::string& target)
    {
        // mkstemp creates owner-only; fchmod sets the mode the caller asked for, whatever the umask.
        if (::fchmod(m_descriptor, mode) != 0)
            Fail("Cannot write file", target);
        while (!text.empty()) {
            const ssize_t written = ::write(m_descriptor, text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Fail("Cannot write file", target);
            text.remove_prefix(static_cast<size_t>(written));
        }
        if (::fsync(m_descriptor) != 0)
            Fail("Cannot write file", target);
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (::close(descriptor) != 0)
            Fail("Cannot write file", target);
    }

    void RenameTo(const std::string& target)
    {
        if (std::rename(m_path.c_str(), target.c_str()) != 0)
            Fail("Cannot write file", target);
        m_renamed = true;
    }

private:
    std::string m_path;
    int m_descriptor = -1;
    bool m_renamed = false;
};

} // namespace

FileError SymbolicLinkError(const std::string& path)
{
    return FileError(Format("Cannot write file \"%s\". %s", path.c_str(), SymbolicLinkRefused));
}

void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode)
{
    // The rename would replace the link rather than write through it, but the user is to know.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode))
        throw SymbolicLinkError(path);
    TemporaryFile file(path);
    file.Write(text, mode, path);
    file.RenameTo(path);
}

} // namespace base
