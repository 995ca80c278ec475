// Every file the program writes in its data folder is refused when a symbolic link stands in its
// place: the link's target, elsewhere or not there at all, is never written or made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/UserSettings.h"
#include "app/WindowChoices.h"
#include "base/Errors.h"
#include "flickr/CallBudget.h"
#include "scan/ReportFile.h"
#include "store/Store.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Six file names times two kinds of link give twelve rounds. The dangling kind matters because
// opening such a path for writing can create the missing target.
TEST(DataFolderLinks, NoFileIsWrittenThroughALinkAndTheRefusalNamesIt)
{
    // The last two rows run the same constructor, so it is the name in the refusal that shows
    // which of the two files was checked.
    const struct {
        const char* File; // in the data folder
        std::function<void(const std::string& folder)> Write;
    } cases[] = {
        {"User.dat",
         [](const std::string& folder) {
             app::WriteUserSettings(folder + "User.dat", {"1@N2", "t"});
         }},
        {"Choices.dat", [](const std::string& folder) { app::WriteWindowChoices(folder + "Choices.dat", {}); }},
        {"FlickrCalls.dat",
         [](const std::string& folder) { flickr::CallBudget(folder + flickr::CallBudget::FileName).TryTake(); }},
        {"html/results.html",
         [](const std::string& folder) { scan::SaveLinesReplacing({}, folder + "html/results.html"); }},
        {"Quillmark.db", [](const std::string& folder) { store::Store opened(folder); }},
        {"Quillmark.db.lock", [](const std::string& folder) { store::Store opened(folder); }},
    };
    for (const auto& c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.File) + (dangling ? ", a link to nothing" : ", a link to a file"));
            // Fresh folders for each round keep files left by one writer from deciding the outcome
            // of the next.
            TempFolder data, elsewhere;
            fs::create_directory(data.Path / "html");
            const fs::path target = elsewhere.Path / "precious";
            // Setting the mode explicitly makes the later 0644 check independent of the umask, and
            // shows a writer that tightens permissions through the link.
            if (!dangling) {
                elsewhere.Write("precious", "the user's own");
                fs::permissions(target, fs::perms(0644));
            }
            const fs::path link = data.Path / c.File;
            fs::create_symlink(target, link);

            // ADD_FAILURE records the failure without leaving the loop, so the checks on link and
            // target still run.
            try {
                c.Write(data.Folder());
                ADD_FAILURE() << "written";
            } catch (const base::Error& error) {
                EXPECT_NE(error.Message.find("\"" + link.string() + "\""), std::string::npos) << error.Message;
                EXPECT_NE(error.Message.find("symbolic link"), std::string::npos) << error.Message;
            }
            // symlink_status looks at the link itself, so a writer that replaced the link with a
            // regular file would fail here.
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
            if (dangling) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
            } else {
                EXPECT_EQ(elsewhere.Read("precious"), "the user's own");
                EXPECT_EQ(FileMode(target), 0644u);
            }
        }
    }
}

} // namespace
