#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/WholeFile.h"

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-test-XXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a final "/", as the program's folders are kept.
    std::string Folder() const { return Path.string() + "/"; }
    std::string File(const std::string& name) const { return (Path / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const { WriteWholeFile(File(name), bytes); }

    std::string Read(const std::string& name) const { return ReadWholeFile(File(name)); }

    std::filesystem::path Path;
};
