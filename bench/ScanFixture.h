#pragma once
// An album on the local stand-in service and what a scan run of it needs: a data folder with
// the shipped report templates, settings, a saved token and a group table.
#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "groups/GroupData.h"
#include "base/Clock.h"
#include "base/Settings.h"
#include "base/Sleep.h"
#include "scan/ScanRun.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInService.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"

namespace bench {

constexpr const char* BenchApiKey = "0123456789abcdef0123456789abcdef";
constexpr const char* BenchSecret = "fedcba9876543210";
constexpr const char* BenchUser = "12345678@N00";

// The service and its album: photoCount photos, every one with a few comments, some of them
// awards of the fixture's groups.
class AlbumService {
public:
    explicit AlbumService(int photoCount);
    std::string BaseUrl() const { return Service.BaseUrl(); }
    std::string IssueToken() { return Auth->IssueToken(); }
    // Every reply of a run (its first `calls` calls of each method) comes after milliseconds.
    void DelayReplies(unsigned milliseconds, int calls);
    // The REST calls received so far, of one method when method is not empty.
    size_t Calls(const std::string& method = "") const;
    void ClearCalls() { Service.ClearRequests(); }
    // The ids of the photos whose comments were asked for, in order.
    std::vector<std::string> ScannedIds() const;
    // The id of the photo at position (1: the newest).
    std::string IdAtPosition(int position) const;
    // Each photo at these positions receives one more comment, and its last update moves on, as
    // the service shows a commented photo.
    void CommentOn(const std::vector<int>& positions);

private:
    standin::StandInService Service;
    std::shared_ptr<standin::StandInAuth> Auth;
    std::shared_ptr<standin::StandInAlbum> Album;
};

// A temporary data folder holding html/ with the shipped templates; removed with the object.
class DataFolderFixture {
public:
    DataFolderFixture();
    ~DataFolderFixture();
    DataFolderFixture(const DataFolderFixture&) = delete;
    DataFolderFixture& operator=(const DataFolderFixture&) = delete;
    // Ends with "/".
    const std::string& Path() const { return FPath; }

private:
    std::filesystem::path Folder;
    std::string FPath;
};

// Ten groups whose markers the album's comments carry.
void FillBenchGroups(groups::GroupTable& table);
base::Settings BenchSettings(const std::string& serviceUrl);

// A scan run of the service's album as a user starts it: the bench's groups and settings, a
// saved token, "Start from" and "Photos to check", over a data folder of its own.
class BenchRun {
public:
    BenchRun(AlbumService& service, int startFrom, int photos);
    RecordingWindow& Window() { return m_window; }
    scan::ScanRun& Run() { return m_run; }

private:
    DataFolderFixture m_folder;
    groups::GroupTable m_groups;
    base::Settings m_settings;
    RecordingSignInStore m_signIns;
    RecordingWindow m_window;
    scan::ScanRun m_run{m_window, m_groups, m_settings, m_folder.Path(), m_signIns};
};

// For its life the sleeps are recorded, not slept, and the clock moves on by them: the waits for
// the key's hourly limit pass as they would, in no time. Safe across the run's threads.
class HoursPassInSleeps {
public:
    HoursPassInSleeps() = default;
    HoursPassInSleeps(const HoursPassInSleeps&) = delete;
    HoursPassInSleeps& operator=(const HoursPassInSleeps&) = delete;

private:
    const int64_t m_start = std::time(nullptr);
    std::atomic<uint64_t> m_slept{0}; // milliseconds
    const base::SeamOverride<base::SleepFunction> m_sleep{base::SleepSeam(), [this](unsigned ms) { m_slept += ms; }};
    const base::SeamOverride<base::ClockFunction> m_clock{base::ClockSeam(), [this] {
                                                              return m_start + static_cast<int64_t>(m_slept / 1000);
                                                          }};
};

// GroupInfo.txt with the bench's groups and User.dat with the user and token, as a user's data
// folder holds them after earlier runs.
void WriteDataFiles(const std::string& folder, const std::string& token);

// A folder whose xdg-open does nothing, first on the PATH of the children, so no report opens.
class QuietOpener {
public:
    QuietOpener();
    const std::string& Folder() const { return Stubs.Path(); }

private:
    DataFolderFixture Stubs;
};

// Runs this program (self) again as a child, offscreen, with arguments (only our own mode
// names, folders, addresses and tokens), the quiet opener first on its PATH; its output, or
// nothing when it failed.
std::optional<std::string> RunChild(const std::string& self, const std::string& arguments, const QuietOpener& opener);

} // namespace bench
