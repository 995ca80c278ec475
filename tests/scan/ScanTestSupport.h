#pragma once
// What the run and report tests share: a data folder with small report templates, the sleep
// seam recording instead of sleeping, a stand-in service with the authorisation installed, and
// for the run tests the run itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "groups/GroupData.h"
#include "scan/ScanRun.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInService.h"
#include "tests/support/GoldGroup.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"

template <class Window>
class ScanTestWith : public ::testing::Test {
protected:
    static constexpr const char* ApiKey = StandInApiKey;
    static constexpr const char* SharedSecret = StandInSharedSecret;

    ScanTestWith()
    {
        WriteSmallReportTemplates(m_folder);
        standin::InstallAuth(m_service, m_auth);
    }

    std::filesystem::path HtmlFolder() const { return m_folder / "html"; }
    std::string WrittenPage() const { return ReadWholeFile(HtmlFolder() / "results.html"); }

    // The requests of one method, in order.
    std::vector<standin::StandInRequest> Calls(const std::string& method) const
    {
        return RequestsOf(m_service, method);
    }

    std::vector<std::string> CalledIds(const std::string& method) const
    {
        std::vector<std::string> ids;
        for (auto& call : Calls(method))
            ids.push_back(call.Params.Value("photo_id"));
        return ids;
    }

    size_t RetryWaits() const { return m_sleeps.RetryWaits(); }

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
    RecordedSleeps m_sleeps;
    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
    Window m_window;
};

using ScanTest = ScanTestWith<RecordingWindow>;

// A run of UserId's album over the test's window against the stand-in service, signing in as
// signIn says, with one gold group and a sign-in store that records. The user belongs to no group
// on the service until a test adds some to m_poolGroups.
template <class Window>
class RunTest : public ScanTestWith<Window> {
protected:
    static constexpr const char* UserId = "12345678@N00";

    explicit RunTest(base::SignInMethod signIn) : m_settings(StandInRunSettings(this->m_service.BaseUrl(), signIn))
    {
        this->m_window.UserIdText = UserId;
        UseOneGoldGroup(m_groups);
        standin::InstallGroups(this->m_service, m_poolGroups, this->m_auth);
    }

    base::Settings m_settings;
    groups::GroupTable m_groups;
    RecordingSignInStore m_signIns;
    std::shared_ptr<standin::StandInGroups> m_poolGroups = std::make_shared<standin::StandInGroups>(UserId);
    scan::ScanRun m_run{this->m_window, m_groups, m_settings, this->m_dataFolder, m_signIns};
};
