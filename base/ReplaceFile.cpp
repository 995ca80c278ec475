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

// Written to the file in pieces of this size, so a long page costs no more memory than a short one.
constexpr size_t BufferBytes = 64 * 1024;

} // namespace

FileError SymbolicLinkError(const std::string& path)
{
    return FileError(Format("Cannot write file \"%s\". %s", path.c_str(), SymbolicLinkRefused));
}

ReplacingFile::ReplacingFile(const std::string& path, mode_t mode) : m_target(path), m_path(path + ".XXXXXX")
{
    // The rename would replace the link rather than write through it, but the user is to know.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode))
        throw SymbolicLinkError(path);
    m_descriptor = ::mkstemp(m_path.data());
    if (m_descriptor < 0)
        Fail("Cannot create file", m_target);
    // mkstemp creates owner-only; fchmod sets the mode the caller asked for, whatever the umask.
    if (::fchmod(m_descriptor, mode) != 0)
        Fail("Cannot write file", m_target);
    m_buffer.reserve(BufferBytes);
}

ReplacingFile::~ReplacingFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_renamed)
        ::unlink(m_path.c_str());
}

void ReplacingFile::Write(std::string_view text)
{
    if (m_buffer.size() + text.size() > BufferBytes)
        Flush();
    if (text.size() >= BufferBytes)
        WriteThrough(text);
    else
        m_buffer += text;
}

void ReplacingFile::Flush()
{
    WriteThrough(m_buffer);
    m_buffer.clear();
}

void ReplacingFile::WriteThrough(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(m_descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("Cannot write file", m_target);
        text.remove_prefix(static_cast<size_t>(written));
    }
}

void ReplacingFile::Commit()
{
    Flush();
    if (::fsync(m_descriptor) != 0)
        Fail("Cannot write file", m_target);
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        Fail("Cannot write file", m_target);
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0)
        Fail("Cannot write file", m_target);
    m_renamed = true;
}

void SaveTextReplacing(std::string_view text, const std::string& path, mode_t mode)
{
    ReplacingFile file(path, mode);
    file.Write(text);
    file.Commit();
}

} // namespace base
