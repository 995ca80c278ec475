#include "base/StringList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>

#include "base/CaseFold.h"
#include "base/Descriptor.h"
#include "base/Errors.h"
#include "base/Format.h"

namespace base {

namespace {

void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw ListIndexError(index);
}

} // namespace

const std::string& StringList::operator[](int index) const
{
    CheckIndex(index, Count());
    return Lines[static_cast<size_t>(index)];
}

std::string StringList::Text() const
{
    std::string text;
    for (const auto& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void StringList::SetText(std::string_view text)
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

std::string StringList::Values(std::string_view name) const
{
    for (const auto& line : Lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && EqualsIgnoringCase(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}

void StringList::LoadFromFile(const std::string& path)
{
    if (!LoadFromFileIfPresent(path))
        throw FileError(Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(ENOENT)));
}

bool StringList::LoadFromFileIfPresent(const std::string& path)
{
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0 && errno == ENOENT)
        return false;
    if (file.Get() < 0)
        throw FileError(Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(errno)));
    SetText(ReadToEnd(file.Get(), path));
    return true;
}

} // namespace base
