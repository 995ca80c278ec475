/*
 * Checks how scan::RetriedCall treats a call that throws, and what it hands back once the call
 * succeeds. Each test passes in a lambda that counts its own runs, while a RecordedSleeps object
 * collects the waits between them. Result, run count and waits are then compared together, so a
 * change to the number of attempts or the pause shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "base/Errors.h"
#include "base/StopScope.h"
#include "flickr/FlickrErrors.h"
#include "net/Http.h"
#include "scan/RetriedCall.h"
#include "tests/support/StandInRun.h"

namespace {

// Only a failure of the transport or of the service is tried again; anything else is the
// program's own fault or a stop, and passes on at the first attempt.
TEST(RetriedCall, TriesAgainOnlyWhatCanPass)
{
    struct Case {
        const char* Name;
        std::function<void()> Raise;
        bool Retried;
    };
    const Case cases[] = {
        {"transport", [] { throw net::HttpError("connection refused", 0); }, true},
        {"HTTP status", [] { throw net::HttpError("answered 500", 500); }, true},
        {"service's failure", [] { throw flickr::FlickrError("Photo not found", 1); }, true},
        {"unreadable reply", [] { throw flickr::FlickrBadResponseError("The reply could not be read"); }, true},
        {"service stays busy", [] { throw flickr::FlickrBusyError("busy"); }, false},
        {"list index", [] { throw base::ListError("List index out of bounds (501)"); }, false},
        {"file", [] { throw base::FileError("cannot write"); }, false},
        {"standard library", [] { throw std::out_of_range("vector"); }, false},
        {"stop", [] { throw base::StepCancelled{}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case, as is the counter, so the waits of one case can't add to the
        // next one's.
        RecordedSleeps sleeps;
        int attempts = 0;
        const auto call = [&]() -> std::string {
            // Counted before Raise, which throws in every case; the return below is never reached.
            ++attempts;
            c.Raise();
            return "reply";
        };
        if (c.Retried) {
            EXPECT_EQ(scan::RetriedCall(call), std::nullopt);
            EXPECT_EQ(attempts, 6);
            // A wait follows each failure, the sixth included: six attempts give six waits of
            // 2000, not five.
            EXPECT_EQ(sleeps.Waits, (std::vector<unsigned>(6, 2000)));
        } else {
            EXPECT_ANY_THROW(scan::RetriedCall(call));
            EXPECT_EQ(attempts, 1);
            EXPECT_TRUE(sleeps.Waits.empty());
        }
    }
}

TEST(RetriedCall, AReplyAfterFailuresIsTheAnswer)
{
    RecordedSleeps sleeps;
    int attempts = 0;
    const auto reply = scan::RetriedCall([&]() -> std::string {
        // Attempts 1 and 2 throw and the third returns, hence two waits and no further call.
        if (++attempts < 3)
            throw net::HttpError("cut off", 0);
        return "<rsp stat=\"ok\"/>";
    });
    EXPECT_EQ(reply, "<rsp stat=\"ok\"/>");
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(sleeps.Waits, (std::vector<unsigned>{2000, 2000}));
}

} // namespace
