#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EnvironmentGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"
#include "base/DesktopOpen.h"
#include "base/Seam.h"
#include "base/Settings.h"
#include "base/Sleep.h"
#include "base/StopScope.h"

namespace fs = std::filesystem;

TEST(Settings, ComeFromTheEnvironmentWithDefaults)
{
    EnvironmentGuard environment;
    for (const char* name :
         {"QUILLMARK_API_KEY", "QUILLMARK_SHARED_SECRET", "QUILLMARK_UPDATE_URL", "QUILLMARK_UPDATE_PAGE_URL",
          "QUILLMARK_AUTHOR_URL", "QUILLMARK_PHOTO_PAGE_URL", "QUILLMARK_PICTURE_URL"})
        environment.Set(name, nullptr);
    environment.Set("QUILLMARK_SERVICE_URL", "");
    base::Settings settings = base::ReadSettingsFromEnvironment();
    EXPECT_EQ(settings.ApiKey, "");
    EXPECT_EQ(settings.SharedSecret, "");
    EXPECT_EQ(settings.ServiceBaseUrl, "https://api.flickr.com/");
    EXPECT_EQ(settings.UpdateCheckUrl, "");
    EXPECT_FALSE(settings.AuthorPageUrl.empty());
    EXPECT_EQ(settings.PhotoPagePrefix, "http://www.flickr.com/photos/");
    EXPECT_EQ(settings.PhotoPageUrl, "https://www.flickr.com/photos/");
    EXPECT_EQ(settings.PictureUrl, "https://live.staticflickr.com/");

    environment.Set("QUILLMARK_API_KEY", "0123456789abcdef0123456789abcdef");
    environment.Set("QUILLMARK_SERVICE_URL", "http://127.0.0.1:8080");
    environment.Set("QUILLMARK_PHOTO_PAGE_URL", "http://127.0.0.1:8080/photos");
    environment.Set("QUILLMARK_PICTURE_URL", "http://127.0.0.1:8080/pictures/");
    settings = base::ReadSettingsFromEnvironment();
    EXPECT_EQ(settings.ApiKey, "0123456789abcdef0123456789abcdef");
    // Addresses are built by appending to the roots.
    EXPECT_EQ(settings.ServiceBaseUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(settings.PhotoPageUrl, "http://127.0.0.1:8080/photos/");
    EXPECT_EQ(settings.PictureUrl, "http://127.0.0.1:8080/pictures/");
}

// Flickr itself, on any of its hosts, serves OAuth only; a service of one's own may speak either.
TEST(Settings, SignInFollowsQuillmarkAuthAndTheService)
{
    const struct {
        const char* Auth;       // nullptr: not set
        const char* ServiceUrl; // nullptr: not set
        base::SignInMethod Expected;
    } cases[] = {
        {nullptr, nullptr, base::SignInMethod::OAuth},
        {"", "", base::SignInMethod::OAuth}, // empty counts as not set
        {nullptr, "http://127.0.0.1:8080/", base::SignInMethod::Frob},
        {"oauth", "http://127.0.0.1:8080/", base::SignInMethod::OAuth},
        {"frob", "http://127.0.0.1:8080/", base::SignInMethod::Frob},
        {"frob", nullptr, base::SignInMethod::OAuth},
        {nullptr, "https://api.flickr.com/", base::SignInMethod::OAuth},
        {nullptr, "https://www.flickr.com/services/", base::SignInMethod::OAuth},
        {"frob", "https://user@API.Flickr.COM.:443/", base::SignInMethod::OAuth},
        {nullptr, "https://flickr.com", base::SignInMethod::OAuth},
        {nullptr, "https://flickr.com.example.org/", base::SignInMethod::Frob},
        {nullptr, "https://notflickr.com/", base::SignInMethod::Frob},
        {nullptr, "https://example.org/?api.flickr.com", base::SignInMethod::Frob},
        {"OAuth", nullptr, base::SignInMethod::Unrecognised},
        {"token", "http://127.0.0.1:8080/", base::SignInMethod::Unrecognised},
    };
    EnvironmentGuard environment;
    for (const auto& c : cases) {
        environment.Set("QUILLMARK_AUTH", c.Auth);
        environment.Set("QUILLMARK_SERVICE_URL", c.ServiceUrl);
        EXPECT_EQ(base::ReadSettingsFromEnvironment().SignIn, c.Expected)
            << (c.Auth ? c.Auth : "(unset)") << " / " << (c.ServiceUrl ? c.ServiceUrl : "(unset)");
    }

    environment.Set("QUILLMARK_OAUTH_URL", nullptr);
    EXPECT_EQ(base::ReadSettingsFromEnvironment().OAuthBaseUrl, "https://www.flickr.com/services/oauth/");
    environment.Set("QUILLMARK_OAUTH_URL", "http://127.0.0.1:8080/services/oauth");
    EXPECT_EQ(base::ReadSettingsFromEnvironment().OAuthBaseUrl, "http://127.0.0.1:8080/services/oauth/");
}

TEST(Settings, RereadDaysAreWholeDaysUpToTenYears)
{
    const struct {
        const char* Value; // nullptr: not set
        int Expected;
    } cases[] = {
        {nullptr, 3650},
        {"", 3650},
        {"  ", 3650},
        {"0", 0},
        {" 14 ", 14},
        {"3650", 3650},
        {"3651", base::UnrecognisedRereadDays},
        {"99999999999", base::UnrecognisedRereadDays},
        {"-1", base::UnrecognisedRereadDays},
        {"+3", base::UnrecognisedRereadDays},
        {"1.5", base::UnrecognisedRereadDays},
        {"0x10", base::UnrecognisedRereadDays},
        {"a week", base::UnrecognisedRereadDays},
    };
    EnvironmentGuard environment;
    for (const auto& c : cases) {
        environment.Set("QUILLMARK_REREAD_DAYS", c.Value);
        EXPECT_EQ(base::ReadSettingsFromEnvironment().RereadDays, c.Expected) << (c.Value ? c.Value : "(unset)");
    }
}

// Flickr has answered https only since 2014: an http address on its hosts is a mistake to show.
TEST(Settings, PlainHttpOnAFlickrHostIsNamed)
{
    const struct {
        const char* ServiceUrl;
        const char* OAuthUrl;
        const char* Named;
    } cases[] = {
        {"https://api.flickr.com/", "https://www.flickr.com/services/oauth/", ""},
        {"http://api.flickr.com/", "https://www.flickr.com/services/oauth/", "QUILLMARK_SERVICE_URL"},
        {"HTTP://www.Flickr.com:80/", "https://www.flickr.com/services/oauth/", "QUILLMARK_SERVICE_URL"},
        {"http://someone@api.flickr.com/", "https://www.flickr.com/services/oauth/", "QUILLMARK_SERVICE_URL"},
        {"https://api.flickr.com/", "http://www.flickr.com/services/oauth/", "QUILLMARK_OAUTH_URL"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/services/oauth/", ""},
        {"http://flickr.com.example.org/", "http://example.org/flickr.com/", ""},
    };
    for (const auto& c : cases) {
        base::Settings settings;
        settings.ServiceBaseUrl = c.ServiceUrl;
        settings.OAuthBaseUrl = c.OAuthUrl;
        EXPECT_EQ(base::PlainHttpFlickrSetting(settings), c.Named) << c.ServiceUrl << " " << c.OAuthUrl;
    }
}

TEST(Seam, OverridesNestAndEachEndPutsBackWhatItReplaced)
{
    base::Seam<int> seam(1);
    {
        const base::SeamOverride outer(seam, 2);
        {
            const base::SeamOverride inner(seam, 3);
            EXPECT_EQ(seam.Current(), 3);
            EXPECT_EQ(inner.Previous(), 2);
        }
        EXPECT_EQ(seam.Current(), 2);
    }
    EXPECT_EQ(seam.Current(), 1);
}

// The run reads its seams on the worker thread while a test may replace them on its own.
TEST(Seam, AnotherThreadReadsItWhileItIsReplaced)
{
    base::Seam<std::string> seam("real");
    std::atomic<bool> done = false;
    std::thread reader([&] {
        while (!done) {
            const std::string value = seam.Current();
            EXPECT_TRUE(value == "real" || value == "replaced") << value;
        }
    });
    for (int i = 0; i < 1000; ++i)
        const base::SeamOverride replaced(seam, "replaced");
    done = true;
    reader.join();
    EXPECT_EQ(seam.Current(), "real");
}

TEST(Sleep, TheReplacementRecordsAndTheRealOneComesBack)
{
    std::vector<unsigned> waits;
    {
        const base::SeamOverride recorder(base::SleepSeam(), [&](unsigned ms) { waits.push_back(ms); });
        base::Sleep(2000);
        base::Sleep(5000);
    }
    EXPECT_EQ(waits, (std::vector<unsigned>{2000, 5000}));
    EXPECT_FALSE(static_cast<bool>(base::SleepSeam().Current()));
    base::Sleep(0);
    EXPECT_EQ(waits.size(), 2u);
}

// The stop of the work ends the real wait: a wait of ten minutes ends well within the test's time
// limit, and the waits after the stop end at once. Another thread's scope stops nothing here.
TEST(Sleep, TheRealWaitEndsWhenItsThreadsWorkIsStopped)
{
    std::stop_source stop;
    const base::StopScope scope(stop.get_token());
    std::thread other([] {
        std::stop_source elsewhere;
        const base::StopScope otherScope(elsewhere.get_token());
        elsewhere.request_stop();
    });
    other.join();
    EXPECT_FALSE(base::CurrentStopToken().stop_requested());
    std::thread user([&stop] { stop.request_stop(); });
    base::Sleep(600000);
    user.join();
    base::Sleep(600000);
    EXPECT_TRUE(base::CurrentStopToken().stop_requested());
}

// A recorder in place of the desktop's open command. Each script writes its record whole (to a
// side file first), since DesktopOpen does not wait for it.
class DesktopOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path;
        fs::create_directories(m_folder / "bin");
        const char* path = std::getenv("PATH");
        m_environment.Set("PATH", ((m_folder / "bin").string() + ":" + (path ? path : "")).c_str());
        m_environment.Set("OPEN_RECORD", Record().c_str());
    }

    void Recorder(const std::string& body) const
    {
        const fs::path script = m_folder / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    static std::string Recording(const std::string& what)
    {
        return what + " > \"$OPEN_RECORD.part\" && mv \"$OPEN_RECORD.part\" \"$OPEN_RECORD\"";
    }

    std::string Record() const { return (m_folder / "record").string(); }
    // The record once the script has written it; empty when it never does.
    std::string Recorded() const
    {
        WaitUntil([&] { return fs::exists(Record()); });
        return ReadWholeFile(Record());
    }

    static bool WaitUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    TempFolder m_temp;
    fs::path m_folder;
    EnvironmentGuard m_environment;
};

TEST_F(DesktopOpen, PassesTheAddressAsOneArgumentNoShell)
{
    Recorder(Recording("printf '%s\\n' \"$#\" \"$1\""));
    const std::string address = "file:///tmp/a b/results.html;touch \"$HOME\" `id` $(id)";
    base::DesktopOpen(address);
    EXPECT_EQ(Recorded(), "1\n" + address + "\n");
}

TEST_F(DesktopOpen, TheBrowserInheritsNoSettingOfTheProgram)
{
    Recorder(Recording("env"));
    m_environment.Set("QUILLMARK_SHARED_SECRET", "0123456789abcdef");
    m_environment.Set("QUILLMARK_API_KEY", "0123456789abcdef0123456789abcdef");
    m_environment.Set("QUILLMARK_SERVICE_URL", "http://127.0.0.1:1/");
    m_environment.Set("NOT_QUILLMARK_SETTING", "stays");

    base::DesktopOpen("https://www.flickr.com/");

    std::istringstream lines(Recorded());
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("QUILLMARK"); }),
              0);
    for (const char* kept : {"PATH", "OPEN_RECORD", "NOT_QUILLMARK_SETTING"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
}

// The window goes on while the browser runs; the ended child is reaped, not left a zombie, and
// its end tells whether the address was opened.
TEST_F(DesktopOpen, ReturnsWhileTheChildRunsAndReapsItLater)
{
    using Outcome = base::DesktopOpening::Outcome;
    const std::string release = (m_folder / "release").string();
    Recorder(Recording("echo $$") + "\nwhile [ ! -e \"" + release + "\" ]; do sleep 0.02; done");

    const auto opening = base::DesktopOpen("https://www.flickr.com/");
    std::string pid = Recorded();
    pid = pid.substr(0, pid.find('\n'));
    ASSERT_FALSE(pid.empty());
    const fs::path process = fs::path("/proc") / pid;
    EXPECT_EQ(opening->Now(), Outcome::Running);

    std::ofstream(release).put('x');
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(process); })) << "child " << pid << " was not reaped";
    EXPECT_TRUE(WaitUntil([&] { return opening->Now() == Outcome::Opened; }));
}

// xdg-open that is missing fails at once; one that finds no browser says so by its status.
TEST_F(DesktopOpen, TellsWhetherTheAddressWasOpened)
{
    using Outcome = base::DesktopOpening::Outcome;
    const struct {
        const char* Script; // nullptr: no xdg-open on PATH
        Outcome Expected;
    } cases[] = {
        {"exit 0", Outcome::Opened}, {"echo 'xdg-open: no method available for opening' >&2; exit 3", Outcome::Failed},
        {"exit 4", Outcome::Failed}, {"kill -9 $$", Outcome::Failed},
        {nullptr, Outcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script ? c.Script : "missing");
        if (c.Script)
            Recorder(c.Script);
        else
            m_environment.Set("PATH", m_folder.c_str());
        const auto opening = base::DesktopOpen("https://www.flickr.com/");
        if (!c.Script) {
            EXPECT_EQ(opening->Now(), Outcome::Failed); // at once: nothing to wait for
        }
        EXPECT_TRUE(WaitUntil([&] { return opening->Now() != Outcome::Running; }));
        EXPECT_EQ(opening->Now(), c.Expected);
    }
}
