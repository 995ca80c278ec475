#include "app/UserSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

namespace app {

namespace {

// The temporary file until it has been renamed into place; removed when anything fails.
class TTemporaryFile {
public:
    explicit TTemporaryFile(std::string path) : Path(std::move(path))
    {
        Handle = mkstemp(Path.data());  // O_CREAT | O_EXCL, mode 0600
        Pending = Handle >= 0;
    }
    ~TTemporaryFile()
    {
        if (Handle >= 0)
            close(Handle);
        if (Pending)
            unlink(Path.c_str());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    bool Opened() const { return Handle >= 0; }

    // Each step leaves errno telling why it failed.
    bool WriteAll(std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t written = write(Handle, text.data(), text.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            text.remove_prefix(static_cast<size_t>(written));
        }
        return fsync(Handle) == 0;
    }

    bool CloseAndRenameTo(const std::string& target)
    {
        const int handle = Handle;
        Handle = -1;
        if (close(handle) != 0 || std::rename(Path.c_str(), target.c_str()) != 0)
            return false;
        Pending = false;
        return true;
    }

private:
    std::string Path;
    int Handle = -1;
    bool Pending = false;
};

} // namespace

std::optional<TUserSettings> ReadUserSettings(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return std::nullopt;

    rtl::TStringList lines;
    lines.LoadFromFile(path);
    if (lines.Empty())
        return std::nullopt;
    return TUserSettings{lines.Values("UserID"), lines.Values("Token")};
}

void WriteUserSettings(const std::string& path, const TUserSettings& settings)
{
    rtl::TStringList lines;
    lines.Add("UserID=" + settings.UserID);
    lines.Add("Token=" + settings.Token);

    TTemporaryFile temporary(path + ".XXXXXX");
    if (!temporary.Opened())
        throw rtl::EInOutError(rtl::Format("Cannot create file \"%s\". %s", path.c_str(), std::strerror(errno)));
    if (!temporary.WriteAll(lines.Text()) || !temporary.CloseAndRenameTo(path))
        throw rtl::EInOutError(rtl::Format("Cannot write file \"%s\". %s", path.c_str(), std::strerror(errno)));
}

} // namespace app
