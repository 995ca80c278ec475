// Where the program keeps its files: beside itself in the build tree, under the user's data
// directory once installed, filled from what it ships without replacing the user's own files.
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "app/DataFolders.h"
#include "base/Errors.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FileMode.h"

namespace {

namespace fs = std::filesystem;

// Taken relative to the program's folder: from <root>/bin/ it leads to <root>/share/quillmark/.
// The tests expect that resolved form, without "bin/..".
const std::string Installed = "../share/quillmark/";

// <root>/bin/ for the program, and the program's files either beside it or under share/quillmark.
class Layout {
public:
    explicit Layout(bool installed)
    {
        // bin is made in both layouts because the search starts from the program's folder.
        fs::create_directories(m_root.Path / "bin");
        const fs::path files = installed ? m_root.Path / "share" / "quillmark" : m_root.Path / "bin";
        fs::create_directories(files / "html");
        // Each file's text carries its own name, so a copy that mixes up two files is noticed.
        for (const char* name : {"GroupInfo.txt", "html/header.html", "html/footer.html", "html/red.gif"})
            WriteWholeFile(files / name, std::string("shipped ") + name);
    }

    std::string Program() const { return m_root.Folder() + "bin/"; }
    std::string Shipped() const { return m_root.Folder() + "share/quillmark/"; }
    std::string Root() const { return m_root.Folder(); }

private:
    TempFolder m_root;
};

TEST(FindProgramFolders, BuiltBesideItInstalledUnderUserData)
{
    // The files beside the program win here, although usable user directories are passed as well.
    const Layout buildTree(false);
    const app::ProgramFolders beside = app::FindProgramFolders(buildTree.Program(), Installed, "/x", "/home/u");
    EXPECT_EQ(beside.Data, buildTree.Program());
    EXPECT_EQ(beside.Shipped, buildTree.Program());

    // The rows walk down the fallbacks: an absolute XDG directory, then the home directory, then
    // the one in the password database. The last is read with getpwuid, as the expected path
    // depends on who runs the test.
    const Layout installed(true);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const struct {
        const char* XdgDataHome;
        const char* Home;
        std::string Data;
    } cases[] = {
        {"/data/of/user", "/home/u", "/data/of/user/Quillmark/"},
        {nullptr, "/home/u", "/home/u/.local/share/Quillmark/"},
        {"", "/home/u", "/home/u/.local/share/Quillmark/"},
        {"relative/data", "/home/u", "/home/u/.local/share/Quillmark/"}, // invalid, so ignored
        {nullptr, nullptr, std::string(user->pw_dir) + "/.local/share/Quillmark/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        const app::ProgramFolders folders =
            app::FindProgramFolders(installed.Program(), Installed, c.XdgDataHome, c.Home);
        EXPECT_EQ(folders.Data, c.Data);
        EXPECT_EQ(folders.Shipped, installed.Shipped());
    }

    // Neither: the start-up step says that GroupInfo.txt is missing beside the program.
    TempFolder bare;
    // With no shipped files in either place, the home directory passed here must not be chosen.
    EXPECT_EQ(app::FindProgramFolders(bare.Folder(), Installed, nullptr, "/home/u").Data, bare.Folder());
}

TEST(FillDataFolder, OwnerOnlyAndCopiesOnlyWhatIsMissing)
{
    const Layout installed(true);
    // Nothing below the root exists on this path yet, so the first call has to make the whole
    // chain of folders. The closing slash is needed because file names are appended directly.
    const std::string data = installed.Root() + "home/.local/share/Quillmark/";
    const app::ProgramFolders folders{data, installed.Shipped()};

    app::FillDataFolder(folders);
    EXPECT_EQ(FileMode(data), 0700u);
    for (const char* name : {"GroupInfo.txt", "html/header.html", "html/footer.html", "html/red.gif"})
        EXPECT_EQ(ReadWholeFile(data + name), std::string("shipped ") + name);

    // The user's own groups and restyled page stay; what went missing comes back.
    WriteWholeFile(data + "GroupInfo.txt", "[Mine]\n");
    // Two files are changed and one removed before the second call, so a single run tells apart
    // keeping, overwriting and restoring. header.html also shows that the rule holds inside the
    // html subfolder.
    WriteWholeFile(data + "html/header.html", "<html>mine");
    fs::remove(data + "html/red.gif");
    app::FillDataFolder(folders);
    EXPECT_EQ(ReadWholeFile(data + "GroupInfo.txt"), "[Mine]\n");
    EXPECT_EQ(ReadWholeFile(data + "html/header.html"), "<html>mine");
    EXPECT_EQ(ReadWholeFile(data + "html/red.gif"), "shipped html/red.gif");
}

TEST(FillDataFolder, SaysWhichFolderCannotBeMade)
{
    const Layout installed(true);
    // A regular file where a parent folder is needed makes creation fail even for root, which a
    // folder without write permission would not.
    WriteWholeFile(installed.Root() + "share-is-a-file", "");
    const std::string data = installed.Root() + "share-is-a-file/Quillmark/";
    try {
        app::FillDataFolder({data, installed.Shipped()});
        ADD_FAILURE() << "made";
    } catch (const base::FileError& error) {
        // The path was passed with a closing slash, but the message names the folder without it.
        EXPECT_NE(error.Message.find("Cannot create folder \"" + installed.Root() + "share-is-a-file/Quillmark\""),
                  std::string::npos)
            << error.Message;
    }
}

} // namespace
