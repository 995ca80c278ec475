// A program killed while it saves leaves User.dat and results.html as they were before the save
// or as the save meant them, whole, and never lets the token out of its owner's reach.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/UserSettings.h"
#include "base/StringList.h"
#include "report/ReportFile.h"
#include "tests/support/FileMode.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// One version of both files: large, so that a kill often lands in the middle of a write.
struct Version {
    app::UserSettings User;
    base::StringList Report;
    std::string UserBytes;
    std::string ReportBytes;

    explicit Version(char mark) : User{std::string(8, mark) + "@N00", std::string(size_t{4} << 20, mark)}
    {
        const std::string line = "    <tr><td>" + std::string(100, mark) + "</td></tr>";
        for (int i = 0; i < 40000; ++i)
            Report.Add(line);
        UserBytes = "UserID=" + User.UserId + "\r\nToken=" + User.Token + "\r\n";
        ReportBytes = Report.Text();
    }
};

// The child: saves both files over and over, alternating the versions, and writes one byte to
// progress after each pair. It only ends by the signal.
[[noreturn]] void SaveForever(const fs::path& userDat, const fs::path& report, const Version* versions, int progress)
{
    try {
        for (unsigned i = 1;; ++i) {
            const Version& version = versions[i % 2];
            app::WriteUserSettings(userDat, version.User);
            report::SaveLinesReplacing(version.Report, report);
            if (::write(progress, "s", 1) != 1)
                ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

class SaveKill : public testing::Test {
protected:
    TempFolder m_temp;
    const fs::path& m_folder = m_temp.Path;
};

TEST_F(SaveKill, EachFileIsTheOldOrTheNewOneWhole)
{
    const fs::path userDat = m_folder / "User.dat";
    const fs::path report = m_folder / "results.html";
    const Version versions[2] = {Version('a'), Version('b')};
    app::WriteUserSettings(userDat, versions[0].User);
    report::SaveLinesReplacing(versions[0].Report, report);

    const auto filesAreWhole = [&](int) {
        const std::string user = ReadWholeFile(userDat);
        EXPECT_TRUE(user == versions[0].UserBytes || user == versions[1].UserBytes)
            << "User.dat holds " << user.size() << " bytes";
        EXPECT_EQ(FileMode(userDat), 0600u);
        const std::string page = ReadWholeFile(report);
        EXPECT_TRUE(page == versions[0].ReportBytes || page == versions[1].ReportBytes)
            << "results.html holds " << page.size() << " bytes";

        // A save cut short leaves its temporary file behind; one of User.dat holds the token
        // too, so it must be as private as User.dat itself.
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("User.dat.")) {
                EXPECT_EQ(FileMode(entry.path()), 0600u) << name;
            }
            if (entry.path() != userDat && entry.path() != report)
                fs::remove(entry.path());
        }
    };
    ASSERT_NO_FATAL_FAILURE(KillWriterInRounds([&](int progress) { SaveForever(userDat, report, versions, progress); },
                                               [](int, int progress, std::mt19937& random) {
                                                   return WaitSomeRoundsThenAMoment(progress, random);
                                               },
                                               filesAreWhole));
}

} // namespace
