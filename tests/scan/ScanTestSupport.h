#pragma once
// What the run and report tests share: a data folder with small report templates, the sleep
// seam recording instead of sleeping, and a stand-in service with the authorisation installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flickr/PauseGenerator.h"
#include "base/Sleep.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"
#include "standin/StandInAuth.h"
#include "standin/StandInService.h"

class ScanTest : public ::testing::Test {
protected:
    static constexpr const char* ApiKey = "0123456789abcdef0123456789abcdef";
    static constexpr const char* SharedSecret = "fedcba9876543210";

    ScanTest()
    {
        std::filesystem::create_directory(m_folder / "html");
        WriteWholeFile(HtmlFolder() / "header.html", "<html>\n<table>\n  <tbody>\n");
        WriteWholeFile(HtmlFolder() / "footer.html", "  <p>end</p>\n</html>\n");

        flickr::ResetPauseGenerator();
        m_previousSleep = base::SetSleepFunction([this](unsigned ms) { m_sleeps.push_back(ms); });
        standin::InstallAuth(m_service, m_auth);
    }

    ~ScanTest() override
    {
        base::SetSleepFunction(std::move(m_previousSleep));
    }

    std::filesystem::path HtmlFolder() const { return m_folder / "html"; }
    std::string WrittenPage() const { return ReadWholeFile(HtmlFolder() / "results.html"); }

    // The requests of one method, in order.
    std::vector<standin::StandInRequest> Calls(const std::string& method) const
    {
        std::vector<standin::StandInRequest> calls;
        for (auto& request : m_service.Requests()) {
            if (request.Params.Value("method") == method)
                calls.push_back(request);
        }
        return calls;
    }

    std::vector<std::string> CalledIds(const std::string& method) const
    {
        std::vector<std::string> ids;
        for (auto& call : Calls(method))
            ids.push_back(call.Params.Value("photo_id"));
        return ids;
    }

    size_t RetryWaits() const { return static_cast<size_t>(std::count(m_sleeps.begin(), m_sleeps.end(), 2000u)); }

    // The status texts shown, in order, that begin with prefix.
    std::vector<std::string> Statuses(const std::string& prefix = "") const
    {
        std::vector<std::string> statuses;
        for (auto& event : m_window.Events) {
            if (event.starts_with("status:" + prefix))
                statuses.push_back(event.substr(7));
        }
        return statuses;
    }

    TempFolder m_temp;
    const std::filesystem::path& m_folder = m_temp.Path;
    std::string m_dataFolder = m_temp.Folder();
    std::vector<unsigned> m_sleeps;
    base::SleepFunction m_previousSleep;
    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
    RecordingWindow m_window;
};
