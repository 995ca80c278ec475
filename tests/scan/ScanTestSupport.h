#pragma once
// What the run and report tests share: a data folder with small report templates, the sleep
// seam recording instead of sleeping, and a stand-in service with the authorisation installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flickr/PauseGenerator.h"
#include "rtl/Sleep.h"
#include "support/RecordingWindow.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"
#include "tools/StandInAuth.h"
#include "tools/StandInService.h"

class ScanTest : public ::testing::Test {
protected:
    static constexpr const char* ApiKey = "0123456789abcdef0123456789abcdef";
    static constexpr const char* SharedSecret = "fedcba9876543210";

    ScanTest()
    {
        std::filesystem::create_directory(Folder / "html");
        WriteWholeFile(HtmlFolder() / "header.html", "<html>\n<table>\n  <tbody>\n");
        WriteWholeFile(HtmlFolder() / "footer.html", "  <p>end</p>\n</html>\n");

        flickr::ResetPauseGenerator();
        PreviousSleep = rtl::SetSleepFunction([this](unsigned ms) { Sleeps.push_back(ms); });
        standin::InstallAuth(Service, Auth);
    }

    ~ScanTest() override
    {
        rtl::SetSleepFunction(std::move(PreviousSleep));
    }

    std::filesystem::path HtmlFolder() const { return Folder / "html"; }
    std::string WrittenPage() const { return ReadWholeFile(HtmlFolder() / "results.html"); }

    // The requests of one method, in order.
    std::vector<standin::StandInRequest> Calls(const std::string& method) const
    {
        std::vector<standin::StandInRequest> calls;
        for (auto& request : Service.Requests()) {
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

    size_t RetryWaits() const { return static_cast<size_t>(std::count(Sleeps.begin(), Sleeps.end(), 2000u)); }

    // The status texts shown, in order, that begin with prefix.
    std::vector<std::string> Statuses(const std::string& prefix = "") const
    {
        std::vector<std::string> statuses;
        for (auto& event : Window.Events) {
            if (event.starts_with("status:" + prefix))
                statuses.push_back(event.substr(7));
        }
        return statuses;
    }

    TempFolder Temp;
    const std::filesystem::path& Folder = Temp.Path;
    std::string DataFolder = Temp.Folder();
    std::vector<unsigned> Sleeps;
    rtl::SleepFunction PreviousSleep;
    standin::StandInService Service;
    std::shared_ptr<standin::StandInAuth> Auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
    RecordingWindow Window;
};
