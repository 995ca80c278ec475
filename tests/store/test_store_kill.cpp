// A Quillmark killed while it writes to the store leaves each photo and each run as it was
// before the write or as the write meant it, whole, in a file that opens without being set aside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "store/SqliteConnection.h"
#include "store/SqliteStatement.h"
#include "store/Store.h"
#include "tests/support/FileMode.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Two versions of one photo, large enough that a write takes a while: its title is the mark
// and so is every byte of its comments.
store::StoredPhoto VersionPhoto(char mark)
{
    return {"7", std::string(1, mark), "page", "picture", mark, 1'700'000'000};
}

std::vector<store::StoredComment> VersionComments(char mark)
{
    const int count = mark == 'a' ? 1500 : 1000;
    std::vector<store::StoredComment> comments;
    for (int i = 0; i < count; ++i)
        comments.push_back(
            {std::to_string(i), "1@N00", std::string(1, mark), i, std::string(700, mark), std::string(700, mark)});
    return comments;
}

// A run of 40 photos with 3 lines each.
store::RunRecord VersionRun(char mark)
{
    store::RunRecord run{{store::RunKind::Album, "1@N00"}, 1'700'000'000, 1, 40, {}, {}, 1'700'000'000, {}};
    for (int p = 0; p < 40; ++p) {
        const std::string photo = std::string(1, mark) + std::to_string(p);
        run.PhotoIds.push_back(photo);
        for (const char* group : {"G1", "G2", "G3"})
            run.Lines.push_back({photo, group, 1, {1'699'999'000, 1'699'999'500}});
    }
    return run;
}

// The child: saves the photo and a run over and over, alternating the versions, and writes one
// byte to progress after each pair. It only ends by the signal.
[[noreturn]] void WriteForever(const std::string& folder, int progress)
{
    try {
        store::Store kept(folder);
        for (unsigned i = 1;; ++i) {
            const char mark = i % 2 ? 'b' : 'a';
            kept.Photos().Save(VersionPhoto(mark), VersionComments(mark));
            kept.Runs().Save(VersionRun(mark));
            if (::write(progress, "s", 1) != 1)
                ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

void ExpectWholeVersions(const TempFolder& folder)
{
    store::Store opened(folder.Folder());
    ASSERT_FALSE(opened.SetAside().has_value()) << "the store was taken for damaged";
    const std::optional<store::StoredPhoto> photo = opened.Photos().Photo("7");
    ASSERT_TRUE(photo.has_value());
    const char mark = photo->Title.at(0);
    EXPECT_EQ(*photo, VersionPhoto(mark));
    EXPECT_TRUE(opened.Photos().Comments("7") == VersionComments(mark)) << "the comments are not version " << mark;

    store::Connection raw(folder.File(store::Store::FileName));
    store::Statement runs(raw, "SELECT r.id, (SELECT COUNT(*) FROM run_photo p WHERE p.run_id = r.id), "
                               "(SELECT COUNT(*) FROM run_line l WHERE l.run_id = r.id), "
                               "(SELECT COUNT(*) FROM run_award a WHERE a.run_id = r.id) FROM run r");
    while (runs.Step()) {
        EXPECT_EQ(runs.Int(1), 40) << "run " << runs.Int(0);
        EXPECT_EQ(runs.Int(2), 120) << "run " << runs.Int(0);
        EXPECT_EQ(runs.Int(3), 240) << "run " << runs.Int(0);
    }
}

TEST(StoreKill, EachPhotoAndRunIsTheOldOrTheNewOneWhole)
{
    TempFolder folder;
    const std::string path = folder.File(store::Store::FileName);
    {
        store::Store first(folder.Folder());
        first.Photos().Save(VersionPhoto('a'), VersionComments('a'));
    }

    // Every other round the kill lands while a write is surely under way.
    const auto moment = [&](int round, int progress, std::mt19937& random) {
        return round % 2 ? WaitSomeRoundsThenAMoment(progress, random) : WaitForWrite(path + "-journal");
    };
    int killedWithJournal = 0;
    const auto storeIsWhole = [&](int) {
        // The journal of a write cut short holds the comments too.
        if (fs::exists(path + "-journal")) {
            ++killedWithJournal;
            EXPECT_EQ(FileMode(path + "-journal"), 0600u);
        }
        EXPECT_EQ(FileMode(path), 0600u);
        ExpectWholeVersions(folder);
    };
    ASSERT_NO_FATAL_FAILURE(
        KillWriterInRounds([&](int progress) { WriteForever(folder.Folder(), progress); }, moment, storeIsWhole));
    EXPECT_GT(killedWithJournal, 0) << "no kill landed in the middle of a write";
}

} // namespace
