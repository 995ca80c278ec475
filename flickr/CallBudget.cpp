#include "flickr/CallBudget.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Clock.h"
#include "base/Descriptor.h"
#include "base/Errors.h"
#include "base/ReplaceFile.h"
#include "base/Sleep.h"
#include "base/StopScope.h"
#include "base/StringList.h"
#include "base/Translation.h"

namespace flickr {

namespace {

constexpr int64_t MinuteSeconds = 60;
constexpr int64_t HourMinutes = 60;

constexpr const char* LockedMessage =
    "Another program kept the file \"%s\", which counts Flickr calls against the hourly limit, locked for more "
    "than two seconds.\r\nThe calls of this run after that were made without counting them there.";

[[noreturn]] void Fail(const std::string& path)
{
    throw base::FileError(base::Format("Cannot write file \"%s\". %s", path.c_str(), std::strerror(errno)));
}

// Another program holding the lock is waited for a while, never for good.
void LockWithinLimit(int descriptor, const std::string& path)
{
    for (unsigned waited = 0;; waited += CallBudget::LockStepMs) {
        int locked;
        while ((locked = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked == 0)
            return;
        if (errno != EWOULDBLOCK)
            Fail(path);
        if (waited >= CallBudget::LockWaitMs)
            throw CallBudgetLockedError(base::FillIn(base::_(LockedMessage), {path}));
        base::Sleep(CallBudget::LockStepMs);
        base::ThrowIfStopped();
    }
}

// The file, open and locked against every other budget on it until the object goes. The file is
// replaced by renaming, so a lock taken on a file that has been replaced meanwhile is taken again.
class LockedFile {
public:
    explicit LockedFile(const std::string& path) : m_path(path)
    {
        for (;;) {
            // Not through a link, and not waiting for a writer should a FIFO stand there.
            m_descriptor.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
            if (m_descriptor.Get() < 0 && errno == ELOOP)
                throw base::SymbolicLinkError(path);
            if (m_descriptor.Get() < 0)
                Fail(path);
            struct stat opened {
            }, named{};
            if (::fstat(m_descriptor.Get(), &opened) != 0)
                Fail(path);
            if (!S_ISREG(opened.st_mode))
                throw base::FileError(
                    base::Format("Cannot write file \"%s\". It is not a regular file.", path.c_str()));
            LockWithinLimit(m_descriptor.Get(), path);
            if (::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
                return;
        }
    }

    // A file grown past what the program writes is read no further; its last line, cut there,
    // is left out.
    std::string Text() const
    {
        std::string text = base::ReadUpTo(m_descriptor.Get(), m_path, CallBudget::MaxFileBytes);
        if (text.size() == CallBudget::MaxFileBytes)
            text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        return text;
    }

private:
    std::string m_path;
    base::Descriptor m_descriptor;
};

std::optional<int64_t> DecimalNumber(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Calls by minute (seconds since 1970 of the minute's start), from lines "<minute> <calls>".
// Lines that do not read so are left out: the file is the program's own.
std::map<int64_t, int64_t> ReadCounts(const std::string& text)
{
    std::map<int64_t, int64_t> counts;
    base::StringList lines;
    lines.SetText(text);
    for (const std::string& line : lines.Lines) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const auto minute = DecimalNumber(std::string_view(line).substr(0, blank));
        const auto calls = DecimalNumber(std::string_view(line).substr(blank + 1));
        if (minute && calls && *calls > 0 && *minute % MinuteSeconds == 0)
            counts[*minute] += std::min<int64_t>(*calls, CallBudget::CallsPerHour);
    }
    return counts;
}

std::string CountsText(const std::map<int64_t, int64_t>& counts)
{
    std::ostringstream text;
    for (const auto& [minute, calls] : counts)
        text << minute << ' ' << calls << '\n';
    return text.str();
}

} // namespace

std::optional<int64_t> CallBudget::TryTake()
{
    const LockedFile file(m_path);
    const int64_t now = base::UnixSeconds();
    const int64_t thisMinute = now - (now % MinuteSeconds + MinuteSeconds) % MinuteSeconds;
    std::map<int64_t, int64_t> counts = ReadCounts(file.Text());
    // A minute counts while it may still hold calls of the last hour. Minutes further ahead
    // than an hour come from a clock set back: they would block every call for as long.
    const int64_t oldest = thisMinute - HourMinutes * MinuteSeconds;
    const int64_t latest = thisMinute + HourMinutes * MinuteSeconds;
    std::erase_if(counts, [&](const auto& count) { return count.first < oldest || count.first > latest; });
    // Calls ahead of the clock (set back since, or a copied file) were made no later than now:
    // counted as this minute's, they hold for the hour ahead and no longer.
    for (auto ahead = counts.upper_bound(thisMinute); ahead != counts.end();) {
        counts[thisMinute] += ahead->second;
        ahead = counts.erase(ahead);
    }

    int64_t calls = 0;
    for (const auto& count : counts)
        calls += count.second;
    if (calls >= CallsPerHour) {
        for (const auto& [minute, inMinute] : counts) {
            calls -= inMinute;
            if (calls < CallsPerHour)
                return minute + (HourMinutes + 1) * MinuteSeconds;
        }
    }
    ++counts[thisMinute];
    base::SaveTextReplacing(CountsText(counts), m_path, 0600);
    return std::nullopt;
}

} // namespace flickr
