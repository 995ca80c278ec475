// A Quillmark killed while its run writes to the store: every photo the store then holds is
// whole, the file opens without being set aside, and the next run counts from it the same
// report as a run that reads everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "awards/CommentCutter.h"
#include "scan/CommentFields.h"
#include "scan/ScanRun.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInService.h"
#include "store/Store.h"
#include "tests/support/GoldGroup.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* UserId = "12345678@N00";
constexpr int Photos = 40;

// Forty photos with many long comments, so that keeping one takes a while; some are awards.
std::shared_ptr<standin::StandInAlbum> MakeAlbum()
{
    auto album = std::make_shared<standin::StandInAlbum>(UserId, Photos);
    for (int number = 1; number <= Photos; ++number) {
        std::vector<std::string> texts;
        for (int c = 0; c < 60; ++c)
            texts.push_back((c % (number % 5 + 3) == 0 ? "GoldAward " : "Lovely ") + std::string(400, 'x'));
        album->SetComments(number, texts);
    }
    return album;
}

// The stand-in with the album, and runs of it into a data folder.
class AlbumRuns {
public:
    AlbumRuns(std::string dataFolder, int rereadDays)
        : m_dataFolder(std::move(dataFolder)), m_settings(StandInRunSettings(m_service.BaseUrl())), m_album(MakeAlbum())
    {
        standin::InstallAuth(m_service, m_auth);
        standin::InstallAlbum(m_service, m_album, m_auth);
        standin::InstallGroups(m_service, std::make_shared<standin::StandInGroups>(UserId), m_auth);
        m_settings.RereadDays = rereadDays;
        m_signIns.Frob = m_auth->IssueToken();
        m_window.UserIdText = UserId;
        m_window.PhotosToCheckValue = Photos;
        m_window.StartEnabled = true;
        UseOneGoldGroup(m_groups);
        WriteSmallReportTemplates(m_dataFolder);
        m_run = std::make_unique<scan::ScanRun>(m_window, m_groups, m_settings, m_dataFolder, m_signIns);
    }

    // The comments calls of a run.
    size_t Start()
    {
        m_service.ClearRequests();
        m_run->StartScan();
        return RequestsOf(m_service, "flickr.photos.comments.getList").size();
    }

    const standin::StandInAlbum& Album() const { return *m_album; }
    const RecordingWindow& Window() const { return m_window; }

private:
    std::string m_dataFolder; // the run keeps a reference to it
    RecordedSleeps m_sleeps;
    standin::StandInService m_service;
    std::shared_ptr<standin::StandInAuth> m_auth =
        std::make_shared<standin::StandInAuth>(StandInApiKey, StandInSharedSecret);
    base::Settings m_settings;
    std::shared_ptr<standin::StandInAlbum> m_album;
    RecordingSignInStore m_signIns;
    RecordingWindow m_window;
    groups::GroupTable m_groups;
    std::unique_ptr<scan::ScanRun> m_run;
};

// The child: runs that read and keep every photo, one after another, a byte to progress after each.
[[noreturn]] void RunForever(const std::string& folder, int progress)
{
    try {
        AlbumRuns runs(folder, 0);
        for (;;) {
            runs.Start();
            if (runs.Window().Status != "Done" || ::write(progress, "r", 1) != 1)
                ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

// Every photo the store holds has all its comments as the service sent them.
void ExpectWholePhotos(const TempFolder& folder, const standin::StandInAlbum& album, int& kept)
{
    store::Store opened(folder.Folder());
    ASSERT_FALSE(opened.SetAside().has_value()) << "the store was taken for damaged";
    for (int number = 1; number <= Photos; ++number) {
        const std::string& id = album.Photo(number).Id;
        if (!opened.Photos().Photo(id))
            continue;
        ++kept;
        awards::CommentCutter cutter;
        cutter.Assign(album.CommentsReply(id));
        std::vector<store::StoredComment> expected;
        for (std::string chunk = cutter.NextCommentChunk(); !chunk.empty(); chunk = cutter.NextCommentChunk())
            expected.push_back(scan::ReadCommentFields(std::move(chunk)));
        EXPECT_TRUE(opened.Photos().Comments(id) == expected) << "photo " << number << " is not whole";
    }
}

TEST(ScanStoreKill, KilledRunLeavesPhotosWholeNextCountsSame)
{
    TempFolder folder;
    const std::string journal = folder.File(store::Store::FileName) + "-journal";
    const auto album = MakeAlbum();
    const auto moment = [&](int round, int progress, std::mt19937& random) {
        return round % 2 ? WaitSomeRoundsThenAMoment(progress, random) : WaitForWrite(journal);
    };
    int kept = 0;
    int killedWithJournal = 0;
    const auto storeIsWhole = [&](int) {
        killedWithJournal += ::access(journal.c_str(), F_OK) == 0;
        ExpectWholePhotos(folder, *album, kept);
    };
    ASSERT_NO_FATAL_FAILURE(
        KillWriterInRounds([&](int progress) { RunForever(folder.Folder(), progress); }, moment, storeIsWhole));
    EXPECT_GT(kept, 0) << "no run kept a photo before it was killed";
    EXPECT_GT(killedWithJournal, 0) << "no kill landed in the middle of a write";

    // The store as the last kill left it serves the next run: only photos it does not hold are
    // read, and the report is the one of a run that reads everything.
    AlbumRuns afterKill(folder.Folder(), 7);
    int held = 0;
    {
        store::Store opened(folder.Folder());
        for (int number = 1; number <= Photos; ++number)
            held += opened.Photos().Photo(album->Photo(number).Id).has_value();
    }
    EXPECT_EQ(afterKill.Start(), static_cast<size_t>(Photos - held));
    TempFolder fresh;
    AlbumRuns readAll(fresh.Folder(), 7);
    EXPECT_EQ(readAll.Start(), static_cast<size_t>(Photos));
    EXPECT_EQ(afterKill.Window().Status, "Done");
    EXPECT_EQ(afterKill.Window().AwardTotal, readAll.Window().AwardTotal);
    EXPECT_EQ(folder.Read("html/results.html"), fresh.Read("html/results.html"));
}

} // namespace
