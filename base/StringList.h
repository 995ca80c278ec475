#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace base {

// An ordered list of text lines: the platform string list of the program.
class StringList {
public:
    int Count() const { return static_cast<int>(Lines.size()); }
    bool Empty() const { return Lines.empty(); }
    const std::string& operator[](int index) const;
    void Add(std::string line) { Lines.push_back(std::move(line)); }
    void Clear() { Lines.clear(); }

    // Lines joined with CR LF after every line (also the last).
    std::string Text() const;
    // Replaces the content by text cut at CR LF, LF or CR; a final line end adds no empty line.
    void SetText(std::string_view text);

    // Value of the first line whose name (text before its first "=") equals name
    // without regard to letter case: everything after that "=". Empty when none.
    std::string Values(std::string_view name) const;

    // Throws FileError when the file cannot be read.
    void LoadFromFile(const std::string& path);
    // The same, but a file that does not exist changes nothing and gives false.
    bool LoadFromFileIfPresent(const std::string& path);

    std::vector<std::string> Lines;
};

} // namespace base
