// Photos and their comments kept, replaced, read back and forgotten, and the rule that decides
// which listed photo is read again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/CommentCutter.h"
#include "store/RereadRule.h"
#include "store/SqliteConnection.h"
#include "store/Store.h"
#include "store/StoreErrors.h"
#include "tests/support/Replies.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;
using store::StoredComment;
using store::StoredPhoto;

// Saves photos with their comments through a store and compares what comes back with what went in,
// in several tests through a second store opened on the same folder once the first is gone, so
// that the file itself is checked. The fixture gives the tests a folder, and each test opens its
// own stores in it. The reread rule is tried both as a free function over a table of cases and
// through a store, where forgetting the reads has to turn its answer. Every moment is reckoned in
// seconds from one fixed Now, which is also handed to the rule.
constexpr int64_t Now = 1'700'000'000;
constexpr int64_t Day = 24 * 60 * 60;

// ReadAt is Now and the default last update lies 30 days before it, so a photo made here counts as
// freshly read: asked a day later with a limit of 7 days, it need not be read again.
StoredPhoto Photo(const std::string& id, const std::string& title, int64_t lastUpdate = Now - 30 * Day)
{
    return {id,
            title,
            "https://www.flickr.com/photos/someone/" + id + "/",
            "https://live.staticflickr.com/" + id + ".jpg",
            lastUpdate,
            Now};
}

// Comments whose bytes are what a reply may hold: entities, non-ASCII, a byte that is not
// UTF-8, a NUL, an empty text.
std::vector<StoredComment> AwkwardComments()
{
    // The s suffix on the third entry's texts carries their length; a plain literal would end at
    // the NUL. A \x escape takes in every hex digit that follows it, so the character after each
    // one here must not be a digit or a letter from a to f.
    return {
        {"1-2-3", "11111111@N01", "Ana L\xc3\xb3pez", 1'400'000'001, "Lovely & \"bright\"",
         "<comment id=\"1-2-3\" author=\"11111111@N01\" authorname=\"Ana L&#243;pez\">Lovely &amp; &quot;bright&quot;"},
        {"1-2-4", "22222222@N02", "", 1'400'000'002, "", "<comment id=\"1-2-4\" author=\"22222222@N02\" />"},
        {"1-2-5", "33333333@N03", "x", 0, "smart \x92quote\x92 and a \0 byte"s,
         "<comment id=\"1-2-5\">smart \x92quote\x92 and a \0 byte"s},
    };
}

class PhotoRecords : public testing::Test {
protected:
    // Googletest builds a new fixture object for each test, so no test sees another's files.
    TempFolder m_folder;
};

TEST_F(PhotoRecords, ComeBackAsSavedAfterTheStoreIsOpenedAgain)
{
    const StoredPhoto photo = Photo("101", "Harbour at dawn");
    const StoredPhoto other = Photo("102", "Other");
    {
        // The block ends this store before the next one opens, since a folder's store can be held
        // only once at a time.
        store::Store kept(m_folder.Folder());
        kept.Photos().Save(photo, AwkwardComments());
        // This comment, id 1-2-4, is also saved under photo 101, so comments have to be told apart
        // by photo as well as by id.
        kept.Photos().Save(other, {AwkwardComments()[1]});
    }
    store::Store reopened(m_folder.Folder());
    EXPECT_EQ(reopened.Photos().Photo("101"), photo);
    EXPECT_EQ(reopened.Photos().Comments("101"), AwkwardComments());
    EXPECT_EQ(reopened.Photos().Comments("102"), std::vector<StoredComment>{AwkwardComments()[1]});
    // A photo that was never saved gives an empty optional and an empty list, not an error.
    EXPECT_EQ(reopened.Photos().Photo("103"), std::nullopt);
    EXPECT_TRUE(reopened.Photos().Comments("103").empty());
}

TEST_F(PhotoRecords, ANewReadReplacesThePhotoAndAllItsComments)
{
    store::Store kept(m_folder.Folder());
    kept.Photos().Save(Photo("101", "First title"), AwkwardComments());
    kept.Photos().Save(Photo("102", "Untouched"), AwkwardComments());

    // Title, last update and read time all differ from the first save, so a column left unreplaced
    // would fail the comparison below.
    StoredPhoto again = Photo("101", "New title", Now - Day);
    again.ReadAt = Now + 60;
    const std::vector<StoredComment> fewer = {AwkwardComments()[2]};
    kept.Photos().Save(again, fewer);
    EXPECT_EQ(kept.Photos().Photo("101"), again);
    EXPECT_EQ(kept.Photos().Comments("101"), fewer);
    // Photo 102 holds comments with the same ids as 101, so this fails if replacing 101's comments
    // removes them by id alone.
    EXPECT_EQ(kept.Photos().Comments("102"), AwkwardComments());

    // An empty list replaces as well: the last comment goes and the photo's own row stays.
    kept.Photos().Save(again, {});
    EXPECT_TRUE(kept.Photos().Comments("101").empty());
    EXPECT_EQ(kept.Photos().Photo("101"), again);
}

// What the award matching reads from the store is what the cutter cut from the reply, byte for byte.
TEST_F(PhotoRecords, KeepTheChunksOfAReplyAsCut)
{
    scan::CommentCutter cutter;
    cutter.Assign(OwnReply("photos.comments.getList-10000000001.xml"));
    std::vector<StoredComment> comments;
    // An empty chunk marks the end of the reply. The running count gives each comment its own id,
    // "0", "1", "2" and so on.
    for (std::string chunk = cutter.NextCommentChunk(); !chunk.empty(); chunk = cutter.NextCommentChunk())
        comments.push_back({std::to_string(comments.size()), "", "", 0, "", chunk});
    // Had the cutter found nothing, two empty lists would compare equal and prove nothing.
    ASSERT_GT(comments.size(), 3u);

    store::Store kept(m_folder.Folder());
    kept.Photos().Save(Photo("10000000001", ""), comments);
    EXPECT_EQ(kept.Photos().Comments("10000000001"), comments);
}

TEST_F(PhotoRecords, ForgettingReadsMakesEveryPhotoReadAgainAndKeepsItsComments)
{
    store::Store kept(m_folder.Folder());
    const StoredPhoto photo = Photo("101", "Harbour");
    kept.Photos().Save(photo, AwkwardComments());
    kept.Photos().Save(Photo("102", "Other"), {});
    // The photo was read at Now and is asked about one day later, within the 7 days and with its
    // last update unchanged. The same call must answer true after ForgetReads, so only the
    // forgetting can have turned it.
    ASSERT_FALSE(kept.Photos().MustRead("101", photo.LastUpdate, Now + Day, 7));

    kept.Photos().ForgetReads();
    EXPECT_TRUE(kept.Photos().MustRead("101", photo.LastUpdate, Now + Day, 7));
    EXPECT_TRUE(kept.Photos().MustRead("102", photo.LastUpdate, Now + Day, 7));
    EXPECT_EQ(kept.Photos().Comments("101"), AwkwardComments());
    EXPECT_EQ(kept.Photos().Photo("101")->Title, "Harbour");

    // The next read puts it back among the photos counted from the store.
    kept.Photos().Save(photo, AwkwardComments());
    EXPECT_FALSE(kept.Photos().MustRead("101", photo.LastUpdate, Now + Day, 7));
}

// A save that fails part-way is undone whole, and the store, still open, takes the next one.
TEST_F(PhotoRecords, AFailedSaveIsUndoneAndTheStoreGoesOn)
{
    {
        store::Store made(m_folder.Folder());
        made.Photos().Save(Photo("101", "Harbour"), AwkwardComments());
    }
    // Refused after the photo's row and its first comment are written.
    store::Connection(m_folder.File(store::Store::FileName))
        .Execute("CREATE TRIGGER refuse BEFORE INSERT ON comment WHEN NEW.id = 'refused' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        // The trigger is part of the database file, so this newly opened store meets it too.
        store::Store kept(m_folder.Folder());
        const std::vector<StoredComment> refused = {AwkwardComments()[1], {"refused", "", "", 0, "", ""}};
        EXPECT_THROW(kept.Photos().Save(Photo("101", "Half-way"), refused), store::StoreError);
        // Without the undo, the title would be "Half-way" and the three comments would have shrunk
        // to the one accepted before the refusal.
        EXPECT_EQ(kept.Photos().Photo("101"), Photo("101", "Harbour"));
        EXPECT_EQ(kept.Photos().Comments("101"), AwkwardComments());

        // The trigger is still there but matches only the id 'refused'. Reading this photo back
        // from a reopened store shows that the failed save left no open transaction to swallow
        // later writes.
        kept.Photos().Save(Photo("102", "Next"), {AwkwardComments()[2]});
    }
    store::Store reopened(m_folder.Folder());
    EXPECT_EQ(reopened.Photos().Photo("101"), Photo("101", "Harbour"));
    EXPECT_EQ(reopened.Photos().Comments("101"), AwkwardComments());
    EXPECT_EQ(reopened.Photos().Comments("102"), std::vector<StoredComment>{AwkwardComments()[2]});
}

TEST(RereadRule, ReadsWhatIsNewChangedForgottenOrOld)
{
    const int64_t lastUpdate = Now - 40 * Day;
    // The starting point of the cases: last updated 40 days ago and read yesterday, which with the
    // same listed date and 7 days needs no new read.
    const StoredPhoto kept{"101", "t", "p", "i", lastUpdate, Now - Day};
    auto readAt = [&](int64_t when) {
        StoredPhoto photo = kept;
        photo.ReadAt = when;
        return std::optional<StoredPhoto>(photo);
    };
    // The limit belongs to the photos read again: 7 days are 604,800 seconds, so a read 604,799
    // seconds old still stands and one of 604,800 does not. The listed date is compared for
    // equality, so one second later, one second earlier and a missing date, given as 0, all ask
    // for a read.
    const struct {
        const char* Case;
        std::optional<StoredPhoto> Stored;
        int64_t Listed;
        int Days;
        bool Expected;
    } cases[] = {
        {"not kept", std::nullopt, lastUpdate, 7, true},
        {"unchanged, read yesterday", kept, lastUpdate, 7, false},
        {"unchanged, read a second short of the limit", readAt(Now - 7 * Day + 1), lastUpdate, 7, false},
        {"unchanged, read exactly at the limit", readAt(Now - 7 * Day), lastUpdate, 7, true},
        {"unchanged, read before the limit", readAt(Now - 8 * Day), lastUpdate, 7, true},
        {"changed since", kept, lastUpdate + 1, 7, true},
        {"listing older than the kept one", kept, lastUpdate - 1, 7, true},
        {"listing without last_update", kept, 0, 7, true},
        {"forgotten", readAt(0), lastUpdate, 7, true},
        {"read later than now: the clock was put back", readAt(Now + 3600), lastUpdate, 7, true},
        {"0 days: always", readAt(Now - 1), lastUpdate, 0, true},
        {"unrecognised days: always", kept, lastUpdate, -1, true},
        {"3650 days, read 3000 days ago", readAt(Now - 3000 * Day), lastUpdate, 3650, false},
    };
    // The case's name is printed on failure, as the line number is the same for every row.
    for (const auto& c : cases)
        EXPECT_EQ(store::MustRead(c.Stored, c.Listed, Now, c.Days), c.Expected) << c.Case;
}

} // namespace
