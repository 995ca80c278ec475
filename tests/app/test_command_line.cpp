// The command-line face as a script or a timer runs it: the built program with no display,
// against the stand-in service, over the window's data folder; each exit status from the run
// that earns it.
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "RunWindowTest.h"
#include "app/ApiKeyFile.h"
#include "app/CommandLineExit.h"
#include "app/ConsoleScanView.h"
#include "base/Version.h"
#include "store/InstanceLock.h"
#include "store/Store.h"
#include "tests/support/OpenRecorder.h"

namespace {

using app::ExitCode;

int Code(ExitCode code)
{
    return static_cast<int>(code);
}

// The report's rows: from its table's body to the body's end.
std::string Rows(const std::string& page)
{
    const size_t begin = page.find("<tbody>");
    const size_t end = page.find("</tbody>");
    return begin == std::string::npos || end == std::string::npos ? "" : page.substr(begin, end - begin);
}

// On a terminal the status is one line redrawn in place, with the progress beside it; it ends as
// a line of its own, and a message stands on a line of its own too.
TEST(ConsoleScanView, RedrawsOneLineOnATerminal)
{
    int controller = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    std::FILE* errors = fdopen(terminal, "w");
    {
        app::ConsoleScanView view({}, errors);
        view.ShowStatus("Processing photo 1 (1 / 2)");
        view.ShowProgress(1, 2, "1 / 2");
        view.ShowMessage("Flickr could not be reached:\r\nrefused\r\n");
        view.ShowStatus("Done");
        view.HideProgress();
    }
    std::fclose(errors);
    std::string shown;
    char buffer[512];
    fcntl(controller, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(controller, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<size_t>(n));
    close(controller);
    // The terminal turns each line end into CR LF.
    EXPECT_EQ(shown, "\r\033[KProcessing photo 1 (1 / 2)\r\033[KProcessing photo 1 (1 / 2)  [1 / 2]"
                     "\r\033[KFlickr could not be reached:\r\nrefused\r\n"
                     "\r\033[KDone  [1 / 2]\r\033[KDone\r\n");
}

class CommandLineTest : public RunWindowTest {
protected:
    CommandLineTest() : RunWindowTest(5), m_program(m_data.Folder())
    {
        m_album->SetComments(5, {"AWARD-A for you", "nice"});
        m_album->SetComments(4, {"AWARD-A", "AWARD-A again"});
        m_album->SetComments(2, {"AWARD-A", "AWARD-A", "AWARD-A"});
        m_token = m_auth->IssueToken();
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");
        m_program.UseSettings(StandInRunSettings(m_service.BaseUrl()));
    }

    ProgramEnd Scan(std::vector<std::string> arguments = {}) const
    {
        arguments.insert(arguments.begin(), "--scan");
        return m_program.Run(arguments);
    }

    bool Reported() const { return std::filesystem::exists(m_data.File("html/results.html")); }

    std::string m_token;
    ProgramRun m_program;
    OpenRecorder m_recorder;
};

TEST_F(CommandLineTest, ScanWritesTheWindowsRowsAndOpensNothing)
{
    OpenWindow(base::SignInMethod::Frob);
    Press("startButton");
    ASSERT_EQ(Status(), "Done");
    const std::string windowPage = m_data.Read("html/results.html");
    ASSERT_FALSE(Rows(windowPage).empty());
    m_mainWindow.reset();
    std::filesystem::remove(m_data.File("html/results.html"));
    const int windowCalls = Calls("flickr.photos.comments.getList");

    const ProgramEnd end = Scan();

    EXPECT_EQ(end.Code, Code(ExitCode::Done)) << end.Errors;
    // A line per photo off a terminal, and the run's end.
    EXPECT_NE(end.Errors.find("Processing photo 5 (5 / 5)\n"), std::string::npos) << end.Errors;
    EXPECT_TRUE(end.Errors.ends_with("Done\n")) << end.Errors;
    EXPECT_EQ(Calls("flickr.photos.comments.getList"), 2 * windowCalls);
    EXPECT_EQ(Rows(m_data.Read("html/results.html")), Rows(windowPage));
    // Only the window's report was opened; User.dat is as the window left it.
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("html/results.html") + "\n");
    EXPECT_EQ(m_data.Read("User.dat"), "UserID=" + UserId + "\r\nToken=" + m_token + "\r\n");
}

TEST_F(CommandLineTest, OptionsTakeThePlaceOfTheWindowsChoices)
{
    m_data.Write("Choices.dat", "PhotosToCheck=5\r\nStartFrom=1\r\nPassed=0\r\n");
    const ProgramEnd end =
        Scan({"--photos", "2", "--from=3", "--hide", "last-chance", "--report", m_data.File("copy.html"), "--open"});

    ASSERT_EQ(end.Code, Code(ExitCode::Done)) << end.Errors;
    // Photos 3 and 2 of the newest first: the newest's last chance and photo 4's second chance are out.
    std::vector<std::string> asked;
    for (const auto& call : RequestsOf(m_service, "flickr.photos.comments.getList"))
        asked.push_back(call.Params.Value("photo_id"));
    EXPECT_EQ(asked, (std::vector<std::string>{m_album->Photo(3).Id, m_album->Photo(2).Id}));
    const std::string page = m_data.Read("copy.html");
    EXPECT_EQ(page, m_data.Read("html/results.html"));
    // --hide replaces the remembered filters: the passed line, hidden in the window, shows.
    EXPECT_NE(page.find("green.gif\"> Group A = 3"), std::string::npos) << page;
    EXPECT_EQ(page.find("purple.gif\"> Group A"), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(1), "file://" + m_data.File("copy.html") + "\n");
}

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutAnything)
{
    std::filesystem::remove(m_data.File("GroupInfo.txt"));
    const ProgramEnd help = m_program.Run({"--help"});
    EXPECT_EQ(help.Code, Code(ExitCode::Done));
    for (const app::ExitCodeLine& line : app::ExitCodeLines)
        EXPECT_NE(help.Output.find("  " + std::to_string(Code(line.Code)) + "  " + line.Meaning + "\n"),
                  std::string::npos)
            << help.Output;
    const ProgramEnd version = m_program.Run({"--version"});
    EXPECT_EQ(version.Code, Code(ExitCode::Done));
    EXPECT_EQ(version.Output, "Quillmark " QUILLMARK_VERSION "\n");
}

TEST_F(CommandLineTest, WrongUsageExitsWithOneAndReadsNothing)
{
    const std::vector<std::vector<std::string>> wrong = {
        {"--user", UserId},              // no --scan
        {"--scan", "--bogus"},           //
        {"--scan", "--photos", "0"},     //
        {"--scan", "--photos=10000000"}, //
        {"--scan", "--from", "x"},       //
        {"--scan", "--hide", "gold"},    //
        {"--scan", "--user"},            //
        {"--scan", "--user", UserId, "--photo", "https://www.flickr.com/photos/a/1"},
        {"--scan", "--photo", "not an address"},
    };
    for (const auto& arguments : wrong) {
        const ProgramEnd end = m_program.Run(arguments);
        EXPECT_EQ(end.Code, Code(ExitCode::WrongUsage)) << arguments[1] << "\n" << end.Errors;
        EXPECT_NE(end.Errors.find("Quillmark: "), std::string::npos) << end.Errors;
    }
    // No user id in the options nor in User.dat.
    m_data.Write("User.dat", "Token=" + m_token + "\r\n");
    EXPECT_EQ(Scan().Code, Code(ExitCode::WrongUsage));
    EXPECT_TRUE(m_service.RequestsTo("/services/").empty());
}

TEST_F(CommandLineTest, UnreadPhotosExitWithTwo)
{
    m_service.ScriptReply("flickr.photos.comments.getList", "photo_id", m_album->Photo(4).Id,
                          standin::StandInService::FailReply(1, "Photo not found"));
    const ProgramEnd end = Scan();
    EXPECT_EQ(end.Code, Code(ExitCode::PhotosUnread)) << end.Errors;
    EXPECT_TRUE(Reported());
    EXPECT_NE(end.Errors.find("Photos that could not be read: 1\n"), std::string::npos) << end.Errors;

    // None read at all: the previous report stays.
    std::filesystem::remove(m_data.File("html/results.html"));
    m_service.ScriptReply("flickr.photos.comments.getList", standin::StandInService::FailReply(1, "Photo not found"));
    EXPECT_EQ(Scan().Code, Code(ExitCode::PhotosUnread));
    EXPECT_FALSE(Reported());
}

TEST_F(CommandLineTest, NoSignInOrARefusedOneExitsWithThree)
{
    // Without a saved sign-in it says where to sign in, and opens no browser.
    m_data.Write("User.dat", "UserID=" + UserId + "\r\n");
    const ProgramEnd unsigned_ = Scan();
    EXPECT_EQ(unsigned_.Code, Code(ExitCode::NotSignedIn)) << unsigned_.Errors;
    EXPECT_NE(unsigned_.Errors.find("sign in there"), std::string::npos) << unsigned_.Errors;
    EXPECT_TRUE(m_service.RequestsTo("/services/").empty());

    // A saved OAuth token the service no longer accepts.
    const auto [token, secret] = m_auth->OAuth().IssueAccessToken();
    m_auth->OAuth().Revoke(token);
    m_data.Write("User.dat",
                 "UserID=" + UserId + "\r\nToken=\r\nOAuthToken=" + token + "\r\nOAuthTokenSecret=" + secret + "\r\n");
    m_program.Environment["QUILLMARK_AUTH"] = "oauth";
    const ProgramEnd refused = Scan();
    EXPECT_EQ(refused.Code, Code(ExitCode::NotSignedIn)) << refused.Errors;
    EXPECT_NE(refused.Errors.find("no longer accepts the saved sign-in"), std::string::npos) << refused.Errors;
    EXPECT_FALSE(Reported());
    EXPECT_EQ(m_recorder.Opened(0), "");

    // A single photo needs no sign-in.
    m_data.Write("User.dat", "");
    const ProgramEnd photo = Scan({"--photo", "https://www.flickr.com/photos/x/" + m_album->Photo(2).Id});
    EXPECT_EQ(photo.Code, Code(ExitCode::Done)) << photo.Errors;
}

TEST_F(CommandLineTest, FaultyGroupsOrSettingsExitWithFour)
{
    struct Case {
        const char* What;
        std::string GroupFile; // empty: none
        std::map<std::string, std::string> Environment;
    };
    const std::string goodGroups = m_data.Read("GroupInfo.txt");
    const std::vector<Case> cases = {
        {"no GroupInfo.txt", "", {}},
        {"a faulty group", "[Group A]\r\nAWARD-A\r\n\r\nthree\r\n2\r\n1\r\n", {}},
        {"a faulty rule", goodGroups, {}},
        {"re-read days", goodGroups, {{"QUILLMARK_REREAD_DAYS", "often"}}},
        {"sign-in method", goodGroups, {{"QUILLMARK_AUTH", "password"}}},
        {"no key", goodGroups, {{"QUILLMARK_API_KEY", ""}}},
    };
    for (const Case& each : cases) {
        std::filesystem::remove(m_data.File("GroupInfo.txt"));
        std::filesystem::remove(m_data.File("GroupRules.txt"));
        if (!each.GroupFile.empty())
            m_data.Write("GroupInfo.txt", each.GroupFile);
        if (std::string(each.What) == "a faulty rule")
            m_data.Write("GroupRules.txt", "[Group A]\r\nmembers: twice\r\n");
        ProgramRun program = m_program;
        for (const auto& [name, value] : each.Environment)
            program.Environment[name] = value;
        const ProgramEnd end = program.Run({"--scan"});
        EXPECT_EQ(end.Code, Code(ExitCode::FaultySetting)) << each.What << "\n" << end.Errors;
        EXPECT_FALSE(end.Errors.empty()) << each.What;
    }
    EXPECT_TRUE(m_service.RequestsTo("/services/").empty());
    EXPECT_FALSE(Reported());
}

// The key the window's box kept (no keyring answers on the test's bus: its file) serves a command
// line whose environment gives none.
TEST_F(CommandLineTest, KeptKeyServesWhenTheEnvironmentHasNone)
{
    app::WriteApiKeyFile(m_data.File(app::ApiKeyFileName), {m_program.Environment["QUILLMARK_API_KEY"],
                                                            m_program.Environment["QUILLMARK_SHARED_SECRET"]});
    ProgramRun program = m_program;
    program.Environment["QUILLMARK_API_KEY"] = "";
    program.Environment["QUILLMARK_SHARED_SECRET"] = "";
    const ProgramEnd end = program.Run({"--scan"});
    EXPECT_EQ(end.Code, Code(ExitCode::Done)) << end.Errors;
    EXPECT_TRUE(Reported());
}

TEST_F(CommandLineTest, TermStopsTheRunAndWritesWhatWasRead)
{
    // The third photo's comments take long: the signal comes while the run waits for them.
    standin::StandInFault slow;
    slow.What = standin::StandInFault::DelayReply;
    slow.DelayMs = 60'000;
    m_service.InjectFault("flickr.photos.comments.getList", 3, slow);
    bool signalled = false;
    const ProgramEnd end = m_program.Run({"--scan"}, [&](QProcess& child) {
        if (!signalled && Calls("flickr.photos.comments.getList") == 3) {
            signalled = true;
            kill(static_cast<pid_t>(child.processId()), SIGTERM);
        }
    });
    EXPECT_TRUE(signalled);
    EXPECT_EQ(end.Code, Code(ExitCode::Stopped)) << end.Errors;
    EXPECT_NE(m_data.Read("html/results.html").find("Stopped - 2 of 5 photos"), std::string::npos);
}

// A run that read the pools says at its end how many photos are ready, quiet or not, and exits as
// before.
TEST_F(CommandLineTest, SaysHowManyPhotosAreReadyToPost)
{
    // Photo 2 passes Group A; it is ready in the first group and already in the second's pool.
    m_poolGroups->AddGroup({.Id = "1@N20", .Name = "group a"});
    ProgramEnd end = Scan({"--quiet"});
    EXPECT_EQ(end.Code, Code(ExitCode::Done)) << end.Errors;
    EXPECT_EQ(end.Errors, "1 photo ready to post\n");

    m_data.Write("GroupInfo.txt",
                 "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n[Group B]\r\nAWARD-A\r\n\r\n1\r\n-\r\n-\r\n");
    m_poolGroups->AddGroup({.Id = "2@N20", .Name = "Group B", .Pool = {m_album->Photo(2).Id}});
    end = Scan();
    EXPECT_EQ(end.Code, Code(ExitCode::Done)) << end.Errors;
    EXPECT_TRUE(end.Errors.ends_with("\nDone\n3 photos ready to post\n")) << end.Errors;
}

TEST_F(CommandLineTest, FailedListingExitsWithSixNothingWritten)
{
    m_service.ScriptReply("flickr.photos.search", standin::StandInService::FailReply(2, "Unknown user"));
    const ProgramEnd end = Scan();
    EXPECT_EQ(end.Code, Code(ExitCode::ListingFailed)) << end.Errors;
    EXPECT_NE(end.Errors.find("Unknown user"), std::string::npos) << end.Errors;
    EXPECT_FALSE(Reported());
}

TEST_F(CommandLineTest, DataFolderInUseExitsWithSeven)
{
    const store::InstanceLock otherQuillmark(m_data.File(store::Store::FileName));
    const ProgramEnd end = Scan();
    EXPECT_EQ(end.Code, Code(ExitCode::DataFolderBusy)) << end.Errors;
    EXPECT_FALSE(Reported());
    EXPECT_EQ(Calls("flickr.photos.comments.getList"), 0);
}

} // namespace
