#include "app/CommandLineScan.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLineExit.h"
#include "app/CommandLineOptions.h"
#include "app/ConsoleScanView.h"
#include "app/DataFolders.h"
#include "app/DesktopNotifier.h"
#include "app/InputCleanup.h"
#include "app/KeyKeeper.h"
#include "app/Preferences.h"
#include "app/QtText.h"
#include "app/StopSignals.h"
#include "app/Usage.h"
#include "app/UserFileSignInStore.h"
#include "app/UserSettings.h"
#include "app/WindowChoices.h"
#include "base/DesktopOpen.h"
#include "base/Errors.h"
#include "base/Format.h"
#include "base/Settings.h"
#include "base/StringList.h"
#include "base/Translation.h"
#include "groups/GroupList.h"
#include "groups/GroupRulesFile.h"
#include "report/ResultsReport.h"
#include "scan/ScanRun.h"

namespace app {

namespace {

constexpr const char* NotSignedInMessage =
    "Quillmark is not signed in with Flickr. Start Quillmark's window once and sign in there "
    "(press Start): the command line then uses that sign-in.";
constexpr const char* NoUserIdMessage = "No user id: give --user ID or --photo ADDRESS, or choose one in the window.";
constexpr const char* EmptiedAddressMessage = "--photo is not the address of a photo's page: %s";
constexpr const char* GroupFileMissing = "Unable to find the GroupInfo.txt file";
constexpr const char* ReportCopyFailed = "The report could not be written to %s: %s";

int Exit(ExitCode code)
{
    return static_cast<int>(code);
}

int WrongUsage(const std::string& text)
{
    std::fprintf(stderr, "Quillmark: %s\nTry 'Quillmark --help'.\n", text.c_str());
    return Exit(ExitCode::WrongUsage);
}

// The groups of GroupInfo.txt with the rules of GroupRules.txt, as the window loads them; false
// when either has a fault, which view has shown.
bool LoadGroupsAndRules(const std::string& dataFolder, groups::GroupTable& groups, ConsoleScanView& view)
{
    const std::string groupFile = dataFolder + "GroupInfo.txt";
    base::StringList groupLines;
    if (!groupLines.LoadFromFileIfPresent(groupFile)) {
        view.ShowMessage(base::_(GroupFileMissing));
        return false;
    }
    if (!groups::LoadGroupList(groupFile, groupLines, groups, view))
        return false;
    const std::string ruleFile = dataFolder + groups::GroupRulesFileName;
    base::StringList ruleLines;
    if (!ruleLines.LoadFromFileIfPresent(ruleFile))
        return true;
    return groups::LoadGroupRules(ruleFile, ruleLines, groups, view);
}

// The inputs of the run: the options given, the window's remembered choices for the others.
ConsoleScanView::Inputs InputsOf(const CommandLineOptions& options, const WindowChoices& choices,
                                 const std::string& rememberedUserId)
{
    ConsoleScanView::Inputs inputs;
    inputs.UserId = options.PhotoAddress ? "" : options.UserId.value_or(rememberedUserId);
    inputs.PhotoAddress = options.PhotoAddress.value_or("");
    inputs.PhotosToCheck = options.PhotosToCheck.value_or(choices.PhotosToCheck);
    inputs.StartFrom = options.StartFrom.value_or(choices.StartFrom);
    inputs.Similar = options.Similar || choices.Similar;
    if (options.HiddenStars)
        inputs.HiddenStars.insert(options.HiddenStars->begin(), options.HiddenStars->end());
    else {
        const std::pair<awards::Star, bool> shown[] = {{awards::Star::Passed, choices.Passed},
                                                       {awards::Star::SecondChance, choices.SecondChance},
                                                       {awards::Star::LastChance, choices.DesperateChance},
                                                       {awards::Star::Failed, choices.ForgetIt}};
        for (const auto& [star, isShown] : shown) {
            if (!isShown)
                inputs.HiddenStars.insert(star);
        }
    }
    inputs.Quiet = options.Quiet;
    return inputs;
}

// An album is read signed in, as the window's Start does after its sign-in: without a saved
// sign-in the window would ask the user to sign in, which needs the browser.
bool NeedsSignIn(const base::Settings& settings, const scan::SignInStore& signIns, const std::string& photoAddress)
{
    if (!photoAddress.empty() || settings.ApiKey.empty() || settings.SharedSecret.empty())
        return false;
    switch (settings.SignIn) {
    case base::SignInMethod::OAuth: return signIns.OAuthAccessToken().Token.empty();
    case base::SignInMethod::Frob: return signIns.FrobToken().empty();
    case base::SignInMethod::Unrecognised: break;
    }
    return false;
}

// Copies the written page to path, through a file beside it renamed over it.
void CopyReport(const std::string& page, const std::string& path)
{
    const std::filesystem::path temporary = path + ".part";
    std::filesystem::copy_file(page, temporary, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(temporary, path);
}

// The key the window's "Flickr key" box kept (the keyring, else its file), for a command line
// whose environment gives none.
void UseKeptKey(base::Settings& settings, const std::string& dataFolder)
{
    KeyKeeper keeper(dataFolder, nullptr);
    QEventLoop loop;
    bool looked = false;
    keeper.Load([&](const KeptKey& kept) {
        if (kept.Pair) {
            settings.ApiKey = kept.Pair->Key;
            settings.SharedSecret = kept.Pair->Secret;
        }
        looked = true;
        loop.quit();
    });
    if (!looked)
        loop.exec();
}

int Scan(const CommandLineOptions& options, const char* shippedFromProgram)
{
    base::Settings settings = base::ReadSettingsFromEnvironment();
    const ProgramFolders folders =
        FindProgramFolders(FromQt(QCoreApplication::applicationDirPath()) + "/", shippedFromProgram,
                           std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (const auto refused = base::LoadTranslation(folders.Shipped, base::TranslationLanguage()))
        std::fprintf(stderr, "%s\n", refused->c_str());
    const std::string& dataFolder = folders.Data;

    WindowChoices choices;
    std::optional<UserSettings> saved;
    try {
        FillDataFolder(folders);
        choices = ReadWindowChoices(dataFolder + "Choices.dat");
        saved = ReadUserSettings(dataFolder + "User.dat");
        // As the window's Start: the environment first, then the Preferences box's choice.
        settings.RereadDays = EffectiveRereadDays(std::getenv("QUILLMARK_REREAD_DAYS"), settings.RereadDays,
                                                  ReadPreferences(dataFolder + PreferencesFileName));
        if (settings.ApiKey.empty() || settings.SharedSecret.empty())
            UseKeptKey(settings, dataFolder);
    } catch (const base::Error& error) {
        std::fprintf(stderr, "%s\n", error.Message.c_str());
        return Exit(ExitCode::FaultySetting);
    }
    const std::string rememberedUserId = saved ? saved->UserId : "";

    ConsoleScanView::Inputs inputs = InputsOf(options, choices, rememberedUserId);
    if (options.UserId)
        inputs.UserId = CleanUserId(inputs.UserId);
    if (options.PhotoAddress) {
        inputs.PhotoAddress = CleanPhotoPageAddress(inputs.PhotoAddress, settings.PhotoPagePrefix);
        if (inputs.PhotoAddress.empty())
            return WrongUsage(base::FillIn(base::_(EmptiedAddressMessage), {*options.PhotoAddress}));
    } else if (inputs.UserId.empty() || inputs.UserId == scan::PlaceholderUserId) {
        return WrongUsage(base::_(NoUserIdMessage));
    }
    ConsoleScanView view(std::move(inputs), stderr);

    groups::GroupTable groups;
    if (!LoadGroupsAndRules(dataFolder, groups, view))
        return Exit(ExitCode::FaultySetting);

    // User.dat keeps the window's user id: a run for another album does not change it.
    UserFileSignInStore signIns(dataFolder + "User.dat",
                                [&] { return rememberedUserId.empty() ? view.UserId() : rememberedUserId; });
    if (saved)
        signIns.Restore(*saved);
    if (NeedsSignIn(settings, signIns, view.PhotoAddress())) {
        view.ShowMessage(base::_(NotSignedInMessage));
        return Exit(ExitCode::NotSignedIn);
    }

    scan::ScanRun run(view, groups, settings, dataFolder, signIns);
    bool stoppedBySignal = false;
    {
        const StopSignals stopSignals([&run] { run.RequestStop(); });
        try {
            run.StartScan();
        } catch (const base::Error& error) {
            view.ShowMessage(error.Message);
        } catch (const std::exception& error) {
            view.ShowMessage(error.what());
        }
        stoppedBySignal = stopSignals.Received();
    }
    view.SayWhatIsReady();
    ExitCode code = ExitCodeOf(run.LastEnd(), run.UnreadPhotos());
    if (stoppedBySignal && code != ExitCode::DataFolderBusy)
        code = ExitCode::Stopped;

    const bool reported = run.LastEnd() == scan::RunEnd::Done || run.LastEnd() == scan::RunEnd::Stopped;
    if (!reported || view.ReportAddress().empty())
        return Exit(code);
    std::string opened = view.ReportAddress();
    if (!options.ReportFile.empty()) {
        try {
            CopyReport(dataFolder + "html/results.html", options.ReportFile);
            opened = report::FileAddress(std::filesystem::absolute(options.ReportFile).string());
        } catch (const std::exception& error) {
            view.ShowMessage(base::FillIn(base::_(ReportCopyFailed), {options.ReportFile, error.what()}));
            return Exit(ExitCode::ListingFailed);
        }
    }
    if (options.Open && base::DesktopOpen(opened)->Now() == base::DesktopOpening::Outcome::Failed)
        view.ShowMessage(base::_("The browser could not be opened") + ": " + opened);
    // The process ends now: the notification has no action, nothing would be left to answer it.
    DesktopNotifier().NotifyPassed(run.Changes(), dataFolder);
    return Exit(code);
}

} // namespace

int RunCommandLineScan(int argc, char** argv, const char* shippedFromProgram)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* wrong = std::get_if<UsageError>(&parsed))
        return WrongUsage(wrong->Text);
    const CommandLineOptions& options = std::get<CommandLineOptions>(parsed);
    if (options.Help || options.Version) {
        std::fputs((options.Help ? UsageText() : VersionText()).c_str(), stdout);
        return Exit(ExitCode::Done);
    }
    QCoreApplication application(argc, argv);
    // The logic formats and parses numbers the C way.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    return Scan(options, shippedFromProgram);
}

} // namespace app
