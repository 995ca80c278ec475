#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

#include "EnvironmentGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"
#include "base/DesktopOpen.h"
#include "base/Settings.h"
#include "base/Sleep.h"

namespace fs = std::filesystem;

TEST(Settings, ComeFromTheEnvironmentWithDefaults)
{
    EnvironmentGuard environment;
    for (const char* name : {"QUILLMARK_API_KEY", "QUILLMARK_SHARED_SECRET", "QUILLMARK_UPDATE_URL",
                             "QUILLMARK_UPDATE_PAGE_URL", "QUILLMARK_AUTHOR_URL"})
        environment.Set(name, nullptr);
    environment.Set("QUILLMARK_SERVICE_URL", "");
    base::Settings settings = base::ReadSettingsFromEnvironment();
    EXPECT_EQ(settings.ApiKey, "");
    EXPECT_EQ(settings.SharedSecret, "");
    EXPECT_EQ(settings.ServiceBaseUrl, "https://api.flickr.com/");
    EXPECT_EQ(settings.UpdateCheckUrl, "");
    EXPECT_FALSE(settings.AuthorPageUrl.empty());
    EXPECT_EQ(settings.PhotoPagePrefix, "http://www.flickr.com/photos/");

    environment.Set("QUILLMARK_API_KEY", "0123456789abcdef0123456789abcdef");
    environment.Set("QUILLMARK_SERVICE_URL", "http://127.0.0.1:8080");
    settings = base::ReadSettingsFromEnvironment();
    EXPECT_EQ(settings.ApiKey, "0123456789abcdef0123456789abcdef");
    // Addresses are built by appending "services/rest/" to the root.
    EXPECT_EQ(settings.ServiceBaseUrl, "http://127.0.0.1:8080/");
}

TEST(Settings, SignInFollowsQuillmarkAuthOrWhetherAServiceIsNamed)
{
    const struct {
        const char* Auth;        // nullptr: not set
        const char* ServiceUrl;  // nullptr: not set
        base::SignInMethod Expected;
    } cases[] = {
        {nullptr, nullptr, base::SignInMethod::OAuth},
        {"", "", base::SignInMethod::OAuth},  // empty counts as not set
        {nullptr, "http://127.0.0.1:8080/", base::SignInMethod::Frob},
        {"oauth", "http://127.0.0.1:8080/", base::SignInMethod::OAuth},
        {"frob", nullptr, base::SignInMethod::Frob},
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

TEST(Sleep, TheReplacementRecordsAndTheRealOneComesBack)
{
    std::vector<unsigned> waits;
    const base::SleepFunction before = base::SetSleepFunction([&](unsigned ms) { waits.push_back(ms); });
    base::Sleep(2000);
    base::Sleep(5000);
    const base::SleepFunction recorder = base::SetSleepFunction(before);
    EXPECT_EQ(waits, (std::vector<unsigned>{2000, 5000}));
    EXPECT_TRUE(static_cast<bool>(recorder));
    base::Sleep(0);
    EXPECT_EQ(waits.size(), 2u);
}

class DesktopOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = m_temp.Path;
        fs::create_directories(m_folder / "bin");
        const fs::path script = m_folder / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$OPEN_RECORD\"\nexit \"${OPEN_EXIT:-0}\"\n";
        fs::permissions(script, fs::perms::owner_all);
        m_environment.Set("PATH", (m_folder / "bin").c_str());
        m_environment.Set("OPEN_RECORD", Record().c_str());
    }
    std::string Record() const { return (m_folder / "record").string(); }
    std::string Recorded() const { return ReadWholeFile(Record()); }

    TempFolder m_temp;
    fs::path m_folder;
    EnvironmentGuard m_environment;
};

TEST_F(DesktopOpen, HandsTheAddressOverAsOneArgumentWithoutAShell)
{
    const std::string address = "file:///tmp/a b/results.html;touch \"$HOME\" `id` $(id)";
    EXPECT_TRUE(base::DesktopOpen(address));
    EXPECT_EQ(Recorded(), "1\n" + address + "\n");
}

TEST_F(DesktopOpen, ReportsWhenTheAddressWasNotAccepted)
{
    m_environment.Set("OPEN_EXIT", "4");
    EXPECT_FALSE(base::DesktopOpen("https://www.flickr.com/"));
    m_environment.Set("PATH", m_folder.c_str());
    EXPECT_FALSE(base::DesktopOpen("https://www.flickr.com/"));
}
