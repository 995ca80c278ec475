#include "scan/ReportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace scan {

namespace {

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

    void Write(const std::string& text, const std::string& target)
    {
        // mkstemp creates owner-only; the report is an ordinary page.
        if (::fchmod(Descriptor, 0644) != 0)
            Fail("Cannot write file", target);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t written = ::write(Descriptor, text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                Fail("Cannot write file", target);
            done += static_cast<size_t>(written);
        }
        const int descriptor = Descriptor;
        Descriptor = -1;
        if (::close(descriptor) != 0)
            Fail("Cannot write file", target);
    }

    void RenameTo(const std::string& target)
    {
        if (::rename(Path.c_str(), target.c_str()) != 0)
            Fail("Cannot write file", target);
        Renamed = true;
    }

private:
    [[noreturn]] static void Fail(const char* what, const std::string& target)
    {
        throw rtl::EInOutError(rtl::Format("%s \"%s\". %s", what, target.c_str(), std::strerror(errno)));
    }

    std::string Path;
    int Descriptor = -1;
    bool Renamed = false;
};

} // namespace

void SaveLinesReplacing(const rtl::TStringList& lines, const std::string& path)
{
    TTemporaryFile file(path);
    file.Write(lines.Text(), path);
    file.RenameTo(path);
}

} // namespace scan
