#include "rtl/StringList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace rtl {

namespace {

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

struct TFileHandle {
    explicit TFileHandle(int descriptor) : Descriptor(descriptor) {}
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle()
    {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    int Descriptor;
};

void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw ListIndexError(index);
}

} // namespace

const std::string& TStringList::operator[](int index) const
{
    CheckIndex(index, Count());
    return Lines[static_cast<size_t>(index)];
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    Lines.erase(Lines.begin() + index);
}

std::string TStringList::Text() const
{
    std::string text;
    for (const auto& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text)
{
    Lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Lines.emplace_back(text.substr(start));
            return;
        }
        Lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::string TStringList::Values(std::string_view name) const
{
    for (const auto& line : Lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameTextAscii(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}

void TStringList::LoadFromFile(const std::string& path)
{
    const TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Descriptor < 0)
        throw EInOutError(Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(errno)));
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Descriptor, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // A folder opens like a file but fails here.
            throw EInOutError(Format("Cannot read file \"%s\". %s", path.c_str(), std::strerror(errno)));
        }
        content.append(chunk, static_cast<size_t>(got));
    }
    SetText(content);
}

void TStringList::SaveToFile(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EInOutError(Format("Cannot create file \"%s\". %s", path.c_str(), std::strerror(errno)));
    const std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out)
        throw EInOutError(Format("Cannot write file \"%s\"", path.c_str()));
}

} // namespace rtl
