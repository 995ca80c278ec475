#include "rtl/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace rtl {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& target)
{
    throw EInOutError(Format("%s \"%s\". %s", what, target.c_str(), std::strerror(errno)));
}

// The temporary file until it has been renamed into place: closed and removed otherwise.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& target) : Path(target + ".XXXXXX")
    {
        Descriptor = ::mkstemp(Path.data());
        if (Descriptor < 0)
            Fail("Cannot create file", target);
    }
    ~TTemporaryFile()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
        if (!Renamed)
            ::unlink(Path.c_str());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    void Write(std::string_view text, mode_t mode, const std::string& target)
    {
        // mkstemp creates owner-only; fchmod sets the mode the caller asked for, whatever the umask.
        if (::fchmod(Descriptor, mode) != 0)
            Fail("Cannot write file", target);
        while (!text.empty()) {
            const ssize_t written = ::write(Descriptor, text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Fail("Cannot write file", target);
            text.remove_prefix(static_cast<size_t>(written));
        }
        if (::fsync(Descriptor) != 0)
            Fail("Cannot write file", target);
        const int descriptor = Descriptor;
        Descriptor = -1;
        if (::close(descriptor) != 0)
            Fail("Cannot write file", target);
    }

    void RenameTo(const std::string& target)
    {
        if (std::rename(Path.c_str(), target.c_str()) != 0)
            Fail("Cannot write file", target);
        Renamed = true;
    }

private:
    std::string Path;
    int Descriptor = -1;
    bool Renamed = false;
};

} // namespace

void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode)
{
    TTemporaryFile file(path);
    file.Write(text, mode, path);
    file.RenameTo(path);
}

} // namespace rtl
