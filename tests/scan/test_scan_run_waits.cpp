// A run against a service that limits its calls: the key's hourly allowance, counted in the data
// folder, and a service that asks for fewer calls. Each wait shows why and until when; Stop ends it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "base/Descriptor.h"
#include "flickr/CallBudget.h"
#include "flickr/FlickrErrors.h"
#include "standin/StandInAlbum.h"
#include "tests/support/MovingClock.h"
#include "ScanTestSupport.h"

namespace {

constexpr int64_t Start = 1700000040; // 22:14:00 UTC, the start of a minute

// Local time is UTC while the object lives, so the status texts' times are known.
class UtcTime {
public:
    UtcTime()
    {
        if (const char* tz = std::getenv("TZ"))
            m_previous = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcTime()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    UtcTime(const UtcTime&) = delete;
    UtcTime& operator=(const UtcTime&) = delete;

private:
    std::optional<std::string> m_previous;
};

class RunWaits : public RunTest<RecordingWindow> {
protected:
    RunWaits() : RunTest(base::SignInMethod::Frob)
    {
        m_window.StartEnabled = true;
        m_window.PhotosToCheckValue = 3;
        m_signIns.Frob = m_auth->IssueToken();
        m_album->SetComments(5, {"Lovely light"});
        m_album->SetComments(4, {"GoldAward", "GoldAward"});
        m_album->SetComments(3, {"GoldAward"});
        standin::InstallAlbum(m_service, m_album, m_auth);
    }

    // The calls of the last hour as an earlier run left them: so many, 10 minutes ago.
    void CalledTenMinutesAgo(int calls)
    {
        WriteWholeFile(m_folder / flickr::CallBudget::FileName,
                       std::to_string(Start - 600) + " " + std::to_string(calls) + "\n");
    }

    size_t RestCalls() const { return m_service.RequestsTo("/services/rest/").size(); }

    UtcTime m_utc;
    MovingClock m_clock{Start};
    std::shared_ptr<standin::StandInAlbum> m_album = std::make_shared<standin::StandInAlbum>(UserId, 5);
};

TEST_F(RunWaits, AFullHourWaitsSayingUntilWhenThenTheRunGoesOn)
{
    // Room for the token check, the listing and the first photo: the second waits until the
    // minute of the earlier calls has left the hour.
    CalledTenMinutesAgo(flickr::CallBudget::CallsPerHour - 3);
    m_run.StartScan();

    const std::vector<std::string> statuses = Statuses();
    ASSERT_GE(statuses.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(statuses.begin(), statuses.begin() + 6),
              (std::vector<std::string>{"Contacting the server...", "Processing photos list page 1 / 1",
                                        "Processing photo 1 (1 / 3)", "Processing photo 2 (2 / 3)",
                                        "Waiting for Flickr's hourly limit of calls until 23:05:00",
                                        "Processing photo 3 (3 / 3)"}));
    EXPECT_EQ(statuses.back(), "Done");
    // 51 minutes of waiting, and the pauses after the calls.
    EXPECT_GE(m_clock.Now(), Start + 51 * 60);
    EXPECT_LT(m_clock.Now(), Start + 51 * 60 + 10);
    EXPECT_EQ(m_run.AwardTotal(), 3);
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList"),
              (std::vector<std::string>{m_album->Photo(5).Id, m_album->Photo(4).Id, m_album->Photo(3).Id}));
}

TEST_F(RunWaits, StopEndsTheWaitAtOnceAndTheReportCoversThePhotosDone)
{
    CalledTenMinutesAgo(flickr::CallBudget::CallsPerHour - 3);
    m_window.OnShowStatus = [this] {
        if (m_window.Status.starts_with("Waiting"))
            m_run.RequestStop();
    };
    m_run.StartScan();

    // Stopped as after any photo: then the report, and the status says how far the run got.
    EXPECT_EQ(Statuses("Process stopped").size(), 1u);
    EXPECT_EQ(m_window.Status, "Stopped - 1 of 3 photos");
    EXPECT_LT(m_clock.Now() - Start, 5);
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList"), std::vector<std::string>{m_album->Photo(5).Id});
    EXPECT_EQ(RestCalls(), 3u);
    // The report covers photo 5; nothing was counted for the photo that waited.
    EXPECT_EQ(m_run.UnreadPhotos(), 0);
    EXPECT_EQ(m_run.CommentTotal(), 1);
    EXPECT_NE(WrittenPage().find("</html>"), std::string::npos);
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
}

TEST_F(RunWaits, AServiceThatAsksForFewerCallsIsWaitedForAndOneThatStaysBusyEndsTheRun)
{
    // Error 105 twice on the second photo: waits of 2 and 4 s, then the run goes on.
    m_service.InjectFault("flickr.photos.comments.getList", 2, standin::StandInFault::Unavailable());
    m_service.InjectFault("flickr.photos.comments.getList", 3, standin::StandInFault::Unavailable());
    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(Statuses("Flickr asks"),
              (std::vector<std::string>{"Flickr asks for fewer calls: waiting until 22:14:02",
                                        "Flickr asks for fewer calls: waiting until 22:14:06"}));
    EXPECT_EQ(RetryWaits(), 0u);
    EXPECT_EQ(m_run.AwardTotal(), 3);

    // 503 for good from the next run's second photo: after five minutes at most the run ends as a
    // stop does, saying why, and the report covers the photo read.
    for (int call = 7; call < 20; ++call)
        m_service.InjectFault("flickr.photos.comments.getList", call, standin::StandInFault::HttpStatus(503));
    const int64_t before = m_clock.Now();
    m_run.StartScan();
    EXPECT_LE(m_clock.Now() - before, 300 + 2);
    EXPECT_EQ(m_window.Status, "Flickr is busy: stopped - 1 of 3 photos");
    EXPECT_EQ(CalledIds("flickr.photos.comments.getList").back(), m_album->Photo(4).Id);
    EXPECT_EQ(m_run.CommentTotal(), 1);
    const std::string page = WrittenPage();
    EXPECT_NE(page.find("Stopped - 1 of 3 photos<br>"), std::string::npos) << page;
    EXPECT_TRUE(m_window.Messages.empty());
    EXPECT_TRUE(m_window.StartEnabled);
    EXPECT_FALSE(m_window.StopEnabled);
    EXPECT_TRUE(m_window.ExportEnabled);

    // Busy from the first photo on: nothing read, so the last report stays.
    for (int call = 20; call < 40; ++call)
        m_service.InjectFault("flickr.photos.comments.getList", call, standin::StandInFault::HttpStatus(503));
    m_run.StartScan();
    EXPECT_EQ(m_window.Status, "Flickr is busy: stopped - 0 of 3 photos");
    EXPECT_EQ(WrittenPage(), page);
}

TEST_F(RunWaits, ABudgetLockedByAnotherProgramIsGivenUpOnceWithAMessage)
{
    CalledTenMinutesAgo(5);
    const std::string path = m_dataFolder + flickr::CallBudget::FileName;
    const base::Descriptor other(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(other.Get(), LOCK_EX), 0);
    m_run.StartScan();

    EXPECT_EQ(m_window.Status, "Done");
    EXPECT_EQ(m_run.AwardTotal(), 3);
    ASSERT_EQ(m_window.Messages.size(), 1u);
    EXPECT_TRUE(m_window.Messages[0].starts_with("Another program kept the file \"" + path + "\", which counts"))
        << m_window.Messages[0];
    EXPECT_EQ(ReadWholeFile(path), std::to_string(Start - 600) + " 5\n");
    EXPECT_LT(m_clock.Now() - Start, 10);
}

TEST_F(RunWaits, EveryRunCountsItsCallsInTheDataFolder)
{
    m_run.StartScan();
    m_run.StartScan();
    EXPECT_EQ(ReadWholeFile(m_folder / flickr::CallBudget::FileName),
              std::to_string(Start) + " " + std::to_string(RestCalls()) + "\n");
    EXPECT_EQ(std::filesystem::status(m_folder / flickr::CallBudget::FileName).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(RunWaits, APlainHttpFlickrAddressIsRefusedBeforeAnyCall)
{
    m_settings.ServiceBaseUrl = "http://api.flickr.com/";
    m_run.StartScan();
    EXPECT_EQ(m_window.Messages, std::vector<std::string>{"QUILLMARK_SERVICE_URL names a flickr.com address with "
                                                          "http://, which Flickr does not answer.\r\n"
                                                          "Change it to https://, then start Quillmark again."});
    EXPECT_TRUE(m_service.Requests().empty());
    EXPECT_TRUE(m_window.StartEnabled);
}

} // namespace
