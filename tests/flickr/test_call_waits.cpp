// The waits of a call: the key's hourly allowance, and a service that asks for fewer calls (HTTP
// 429 or 503, its error 105) answered with the waits it asks for, not quick retries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestFamily.h"
#include "base/StopScope.h"
#include "flickr/CallBudget.h"
#include "flickr/FlickrErrors.h"
#include "net/Http.h"
#include "standin/StandInService.h"
#include "tests/support/MovingClock.h"
#include "tests/support/StandInRun.h"
#include "tests/support/TempFolder.h"

using namespace flickr;
using standin::StandInFault;
using standin::StandInService;

namespace {

const std::string Key = "0123456789abcdef0123456789abcdef";
const std::string Secret = "fedcba9876543210";
constexpr int64_t Start = 1700000040; // the start of a minute
const std::string Method = "flickr.test.echo";

class CallWaits : public testing::Test {
protected:
    CallWaits()
    {
        m_service.ScriptReply(Method, "<rsp stat=\"ok\">echo</rsp>");
        m_client.UseOAuthToken({"72157-oauth", "s3cret"});
        m_client.ObserveWaits([this](const CallWait& wait) {
            if (wait.Starting)
                m_waits.push_back({wait.Why, wait.Until - m_clock.Now()});
            return m_goOn;
        });
    }

    std::vector<standin::StandInRequest> Requests() const { return m_service.RequestsTo("/services/rest/"); }
    void FaultOnCalls(int first, int last, const StandInFault& fault)
    {
        for (int call = first; call <= last; ++call)
            m_service.InjectFault(Method, call, fault);
    }

    struct Seen {
        CallWait::Reason Why;
        int64_t Seconds;
        bool operator==(const Seen&) const = default;
    };

    RecordedSleeps m_sleeps;
    MovingClock m_clock{Start};
    StandInService m_service;
    FlickrClient m_client{Key, Secret, m_service.BaseUrl()};
    TestFamily m_family{m_client, MethodFamily::Signing::Always};
    std::vector<Seen> m_waits;
    bool m_goOn = true;
};

using Reason = CallWait::Reason;

struct SlowDownCase {
    const char* Name;
    StandInFault Fault;
    int FaultedCalls;
    std::vector<int64_t> Waits; // seconds, in order
    bool Busy;                  // FlickrBusyError at the end instead of the reply
};

class SlowDownAnswers : public CallWaits, public testing::WithParamInterface<SlowDownCase> {};

TEST_P(SlowDownAnswers, WaitThenRetryOrGiveUp)
{
    const SlowDownCase& c = GetParam();
    FaultOnCalls(1, c.FaultedCalls, c.Fault);

    std::string errorMessage;
    try {
        EXPECT_EQ(m_family.Call(Method), "<rsp stat=\"ok\">echo</rsp>");
        EXPECT_FALSE(c.Busy);
    } catch (const FlickrBusyError& error) {
        EXPECT_TRUE(c.Busy);
        errorMessage = error.Message;
    }

    std::vector<Seen> expected;
    for (const int64_t seconds : c.Waits)
        expected.push_back({Reason::SlowDown, seconds});
    EXPECT_EQ(m_waits, expected);
    const auto requests = Requests();
    EXPECT_EQ(requests.size(), c.Waits.size() + 1);
    // Each attempt is signed anew: the service refuses a nonce it has seen.
    std::set<std::string> nonces;
    for (const auto& request : requests)
        nonces.insert(request.Params.Value("oauth_nonce"));
    EXPECT_EQ(nonces.size(), requests.size());
    if (c.Busy) {
        EXPECT_TRUE(errorMessage.starts_with("Flickr keeps asking Quillmark to slow down")) << errorMessage;
        EXPECT_TRUE(errorMessage.ends_with("\r\nPress Start again later.")) << errorMessage;
        EXPECT_EQ(errorMessage.find("oauth"), std::string::npos) << errorMessage;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CallWaits, SlowDownAnswers,
    testing::Values(
        SlowDownCase{"Status429WithRetryAfter", StandInFault::HttpStatus(429, "7"), 1, {7}, false},
        SlowDownCase{"Status503", StandInFault::HttpStatus(503), 1, {2}, false},
        SlowDownCase{"Error105ThreeTimes", StandInFault::Unavailable(), 3, {2, 4, 8}, false},
        // 2 + 4 + ... + 60 + 60 + 60 = 242 s; another 60 would pass five minutes.
        SlowDownCase{"Status503Forever", StandInFault::HttpStatus(503), 100, {2, 4, 8, 16, 32, 60, 60, 60}, true},
        SlowDownCase{"Error105Forever", StandInFault::Unavailable(), 100, {2, 4, 8, 16, 32, 60, 60, 60}, true},
        SlowDownCase{"RetryAfterAnHour", StandInFault::HttpStatus(429, "3600"), 1, {}, true},
        SlowDownCase{"RetryAfterKeptToTheEnd", StandInFault::HttpStatus(503, "100"), 100, {100, 100, 100}, true}),
    [](const testing::TestParamInfo<SlowDownCase>& info) { return std::string(info.param.Name); });

TEST_F(CallWaits, OtherFailuresAreNoRequestToSlowDown)
{
    for (const int status : {500, 502, 401, 404}) {
        const std::string method = "flickr.test.status" + std::to_string(status);
        m_service.InjectFault(method, 1, StandInFault::HttpStatus(status));
        m_service.ClearRequests();
        try {
            m_family.Call(method);
            ADD_FAILURE() << status << ": no error";
        } catch (const net::HttpError& error) {
            EXPECT_EQ(error.Status, status);
        }
        EXPECT_EQ(m_service.RequestsTo("/services/rest/").size(), 1u) << status;
    }
    EXPECT_TRUE(m_waits.empty());
}

TEST_F(CallWaits, EveryRequestIsCountedAndAFullHourWaitsForRoom)
{
    TempFolder folder;
    folder.Write(CallBudget::FileName, std::to_string(Start - 30 * 60) + " 3598\n");
    m_client.CountCallsIn(folder.File(CallBudget::FileName));
    FaultOnCalls(1, 1, StandInFault::HttpStatus(503));

    // The answer 503 and the second attempt: two calls, the last of the hour's allowance.
    m_family.Call(Method);
    EXPECT_EQ(m_waits, (std::vector<Seen>{{Reason::SlowDown, 2}}));
    EXPECT_EQ(folder.Read(CallBudget::FileName),
              std::to_string(Start - 30 * 60) + " 3598\n" + std::to_string(Start) + " 2\n");

    // The next waits until the minute of the 3,598 has left the hour.
    m_waits.clear();
    const int64_t before = m_clock.Now();
    m_family.Call(Method);
    EXPECT_EQ(m_waits, (std::vector<Seen>{{Reason::HourlyLimit, Start + 31 * 60 - before}}));
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(CallWaits, EndingAWaitMakesNoCall)
{
    TempFolder folder;
    folder.Write(CallBudget::FileName, std::to_string(Start) + " 3600\n");
    m_client.CountCallsIn(folder.File(CallBudget::FileName));
    m_goOn = false;
    EXPECT_THROW(m_family.Call(Method), base::StepCancelled);
    EXPECT_TRUE(Requests().empty());

    FlickrClient unbudgeted(Key, Secret, m_service.BaseUrl());
    unbudgeted.ObserveWaits([](const CallWait&) { return false; });
    TestFamily family(unbudgeted, MethodFamily::Signing::Always);
    FaultOnCalls(1, 1, StandInFault::Unavailable());
    EXPECT_THROW(family.Call(Method), base::StepCancelled);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(CallWaits, LongWaitsAreSleptInShortStepsAndEndInTime)
{
    FaultOnCalls(1, 1, StandInFault::HttpStatus(429, "2"));
    m_family.Call(Method);
    // Eight steps of 250 ms, then the pause after the call (0 ms, the first of its sequence).
    EXPECT_EQ(m_sleeps.Waits, (std::vector<unsigned>{250, 250, 250, 250, 250, 250, 250, 250, 0}));
    EXPECT_EQ(m_clock.Now(), Start + 2);
}

} // namespace
