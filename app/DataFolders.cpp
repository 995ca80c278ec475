#include "app/DataFolders.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "base/Errors.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// What a data folder has that a folder without the program's files lacks.
bool HoldsTheProgramsFiles(const std::string& folder)
{
    std::error_code error;
    return fs::is_regular_file(folder + "html/header.html", error);
}

std::string HomeFolder(const char* home)
{
    if (home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

[[noreturn]] void Fail(const char* what, const fs::path& path, const std::error_code& error)
{
    throw base::FileError(base::Format("%s \"%s\". %s", what, path.c_str(), error.message().c_str()));
}

void CopyIfMissing(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    if (fs::exists(to, error))
        return;
    if (!fs::copy_file(from, to, fs::copy_options::skip_existing, error) && error)
        Fail("Cannot write file", to, error);
}

} // namespace

ProgramFolders FindProgramFolders(const std::string& programFolder, const std::string& shippedFromProgram,
                                  const char* xdgDataHome, const char* home)
{
    const std::string installed = (fs::path(programFolder) / shippedFromProgram).lexically_normal().string();
    if (HoldsTheProgramsFiles(programFolder) || !HoldsTheProgramsFiles(installed))
        return {programFolder, programFolder};
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const std::string userData =
        xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : HomeFolder(home) + "/.local/share";
    return {(fs::path(userData) / "Quillmark").string() + "/", installed};
}

void FillDataFolder(const ProgramFolders& folders)
{
    if (folders.Data == folders.Shipped)
        return;
    const fs::path data = fs::path(folders.Data).parent_path(); // without its final "/"
    std::error_code error;
    if (!fs::is_directory(data, error)) {
        fs::create_directories(data.parent_path(), error); // a failure shows in the next step
        if (!fs::create_directory(data, error) && error)
            Fail("Cannot create folder", data, error);
        // The folder will hold the sign-in's tokens.
        fs::permissions(data, fs::perms::owner_all, error);
    }
    if (!fs::is_directory(data / "html", error) && !fs::create_directory(data / "html", error) && error)
        Fail("Cannot create folder", data / "html", error);

    const fs::path shipped(folders.Shipped);
    CopyIfMissing(shipped / "GroupInfo.txt", data / "GroupInfo.txt");
    fs::directory_iterator templates(shipped / "html", error);
    if (error)
        Fail("Cannot read folder", shipped / "html", error);
    for (const fs::directory_entry& file : templates) {
        std::error_code ignored; // what cannot be looked at is not copied
        if (file.is_regular_file(ignored))
            CopyIfMissing(file.path(), data / "html" / file.path().filename());
    }
}

} // namespace app
