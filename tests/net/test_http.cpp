// The HTTP layer against the real stand-in service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "base/StopScope.h"
#include "net/Http.h"
#include "standin/StandInService.h"

using net::HttpError;
using standin::StandInFault;
using standin::StandInService;

namespace {

class HttpLayer : public testing::Test {
protected:
    static void SetUpTestSuite() { Service = std::make_unique<StandInService>(); }
    static void TearDownTestSuite() { Service.reset(); }

    static std::string Rest(const std::string& query) { return Service->BaseUrl() + "services/rest/?" + query; }
    static std::string Host() { return "127.0.0.1:" + std::to_string(Service->Port()); }

    static inline std::unique_ptr<StandInService> Service;
};

TEST_F(HttpLayer, PostSendsQueryInAddressAsHttp10EmptyBody)
{
    // The reply comes back as the bytes sent, a NUL and bytes above 127 included.
    const std::string body = std::string("<rsp>\0\xE9\xFF</rsp>", 12);
    Service->ScriptReply("wire.post", body);
    Service->ClearRequests();

    const std::string query = "method=wire%2Epost&api%5Fkey=k+1&x=%41";
    EXPECT_EQ(net::HttpSend(Rest(query), net::HttpVerb::Post), body);

    const auto requests = Service->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Verb, "POST");
    EXPECT_EQ(requests[0].Version, "HTTP/1.0");
    EXPECT_EQ(requests[0].Target, "/services/rest/?" + query);
    EXPECT_EQ(requests[0].Body, "");
}

TEST_F(HttpLayer, UnknownVerbSendsNothing)
{
    Service->ClearRequests();
    EXPECT_EQ(net::HttpSend(Rest("method=wire.none"), static_cast<net::HttpVerb>(2)), "");
    EXPECT_TRUE(Service->Requests().empty());
}

struct PostFault {
    const char* Name;
    StandInFault Fault;
    long Status; // HttpError::Status expected
};

class PostFaults : public HttpLayer, public testing::WithParamInterface<PostFault> {};

TEST_P(PostFaults, NameHostAndStatusNotQuery)
{
    const PostFault& c = GetParam();
    const std::string method = std::string("fault.") + c.Name;
    Service->ScriptReply(method, "<rsp stat=\"ok\">" + std::string(400, 'x') + "</rsp>");
    Service->InjectFault(method, 1, c.Fault);
    Service->ClearRequests();

    const std::string query = "method=" + method + "&auth%5Ftoken=SECRET123&api%5Fsig=abc";
    try {
        net::HttpSend(Rest(query), net::HttpVerb::Post);
        FAIL() << "no error raised";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Status, c.Status);
        EXPECT_NE(error.Message.find(Host()), std::string::npos) << error.Message;
        if (c.Status != 0) {
            EXPECT_NE(error.Message.find(std::to_string(c.Status)), std::string::npos) << error.Message;
        }
        EXPECT_EQ(error.Message.find("SECRET123"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find("api%5Fsig"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find('?'), std::string::npos) << error.Message;
    }
    // A redirect is not followed: the service saw one request only.
    EXPECT_EQ(Service->Requests().size(), 1u);
    // The next call of the same method is answered normally.
    EXPECT_NO_THROW(net::HttpSend(Rest(query), net::HttpVerb::Post));
}

INSTANTIATE_TEST_SUITE_P(
    Http, PostFaults,
    testing::Values(PostFault{"s500", StandInFault::HttpStatus(500), 500},
                    PostFault{"s503", StandInFault::HttpStatus(503), 503},
                    PostFault{"s404", StandInFault::HttpStatus(404), 404},
                    PostFault{"r302", StandInFault::RedirectTo("/services/rest/?method=elsewhere", 302), 302},
                    PostFault{"r301", StandInFault::RedirectTo("http://127.0.0.1:1/", 301), 301},
                    PostFault{"closedBefore", StandInFault::CloseBefore(), 0},
                    PostFault{"closedMidway", StandInFault::CloseMiddle(), 0}),
    [](const testing::TestParamInfo<PostFault>& info) { return std::string(info.param.Name); });

TEST_F(HttpLayer, NoContentStatusIsASuccess)
{
    // 204 lies inside 200..299: no error, an empty body.
    Service->ScriptReply("status.204", "ignored");
    Service->InjectFault("status.204", 1, StandInFault::HttpStatus(204));
    EXPECT_EQ(net::HttpSend(Rest("method=status.204"), net::HttpVerb::Post), "");
}

TEST_F(HttpLayer, UnreachableServiceRaisesWithTheHost)
{
    std::string url;
    {
        StandInService gone;
        url = gone.BaseUrl() + "services/rest/?auth%5Ftoken=SECRET123";
    }
    try {
        net::HttpSend(url, net::HttpVerb::Post);
        FAIL() << "no error raised";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Status, 0);
        EXPECT_NE(error.Message.find("127.0.0.1"), std::string::npos) << error.Message;
        EXPECT_EQ(error.Message.find("SECRET123"), std::string::npos) << error.Message;
    }
}

TEST_F(HttpLayer, StalledTransferIsAbortedAfterTheStallTime)
{
    // The other limits lie past the reply's delay, so only the stall limit can end the wait.
    const base::SeamOverride limits(net::HttpTimeoutsSeam(), {60, 1, 120});
    Service->ScriptReply("slow.call", "late");
    Service->InjectFault("slow.call", 1, StandInFault::Delay(20000));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(net::HttpSend(Rest("method=slow.call"), net::HttpVerb::Post), HttpError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A stop abandons the request under way and begins no other; both raise base::StepCancelled,
// which is no HttpError, so no handler of failed requests takes it for one. The stop wakes the
// transfer's wait for the network, which would otherwise look at it only once a second.
TEST_F(HttpLayer, StopAbandonsTheRequestUnderWayAndBeginsNoOther)
{
    Service->ScriptReply("held.call", "late");
    // Held far longer than the test's time limit: only the stop can end the request in time.
    Service->InjectFault("held.call", 1, StandInFault::Delay(600000));
    Service->ClearRequests();
    std::stop_source stop;
    const base::StopScope scope(stop.get_token());
    std::chrono::steady_clock::time_point stoppedAt;
    std::thread user([&stop, &stoppedAt] {
        while (Service->Requests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The user presses Stop a moment into the request: past the early wake-up curl makes for
        // itself 200 ms into a transfer, when only the stop can end the transfer's wait soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stoppedAt = std::chrono::steady_clock::now();
        stop.request_stop();
    });
    EXPECT_THROW(net::HttpSend(Rest("method=held.call"), net::HttpVerb::Post), base::StepCancelled);
    const auto endedAt = std::chrono::steady_clock::now();
    user.join();
    // A bound on the reaction, not a speed figure: far above what a woken wait takes, even on a
    // loaded machine, and far below the second an unwoken one lasts.
    EXPECT_LT(endedAt - stoppedAt, std::chrono::milliseconds(200));
    EXPECT_THROW(net::HttpGet(Service->BaseUrl() + "any", "test"), base::StepCancelled);
    EXPECT_EQ(Service->Requests().size(), 1u);
}

TEST_F(HttpLayer, ReplyPastTheSizeCapIsCutOffWithAnError)
{
    net::HttpTimeouts small = net::HttpTimeoutsSeam().Current();
    small.MaxReplyBytes = 1000;
    const base::SeamOverride limits(net::HttpTimeoutsSeam(), small);
    Service->ScriptReply("cap.exact", std::string(1000, 'x'));
    Service->ScriptReply("cap.over", std::string(1001, 'x'));
    Service->ServeGet("/cap/over", std::string(1001, 'x'));

    EXPECT_EQ(net::HttpSend(Rest("method=cap.exact"), net::HttpVerb::Post).size(), 1000u);
    std::vector<std::string> messages;
    for (const auto& request : {std::function([] { net::HttpSend(Rest("method=cap.over"), net::HttpVerb::Post); }),
                                std::function([] { net::HttpGet(Service->BaseUrl() + "cap/over", "ua"); })}) {
        try {
            request();
            ADD_FAILURE() << "no error raised";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Status, 0);
            messages.push_back(error.Message);
        }
    }
    const std::string message = "The reply from " + Host() + " was larger than 1000 bytes and was cut off";
    EXPECT_EQ(messages, (std::vector<std::string>{message, message}));
}

TEST_F(HttpLayer, DefaultCapTakes64MiBAndNotAByteMore)
{
    constexpr size_t Cap = size_t{64} << 20;
    Service->ScriptReply("cap.default", "x");
    Service->InjectFault("cap.default", 1, StandInFault::Oversized(Cap));
    Service->InjectFault("cap.default", 2, StandInFault::Oversized(Cap + 1));

    EXPECT_EQ(net::HttpSend(Rest("method=cap.default"), net::HttpVerb::Post).size(), Cap);
    try {
        net::HttpSend(Rest("method=cap.default"), net::HttpVerb::Post);
        FAIL() << "no error raised";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Message, "The reply from " + Host() + " was larger than 64 MiB and was cut off");
    }
}

TEST_F(HttpLayer, AsksCompressedAndCapsTheUnpackedSize)
{
    const std::string body = "<rsp stat=\"ok\">" + std::string(20000, 'x') + "</rsp>";
    Service->ScriptReply("gzip.text", body);
    Service->ClearRequests();
    EXPECT_EQ(net::HttpSend(Rest("method=gzip.text"), net::HttpVerb::Post), body);
    EXPECT_EQ(net::HttpSend(Rest("method=gzip.text"), net::HttpVerb::Get), body);
    EXPECT_EQ(net::HttpGet(Service->BaseUrl() + "services/rest/?method=gzip.text", "ua"), body);
    for (const auto& request : Service->Requests())
        EXPECT_EQ(request.AcceptEncoding, "gzip") << request.Verb;

    // A few kilobytes that unpack past the cap are cut off like any reply that passes it.
    net::HttpTimeouts small = net::HttpTimeoutsSeam().Current();
    small.MaxReplyBytes = size_t{1} << 20;
    const base::SeamOverride limits(net::HttpTimeoutsSeam(), small);
    Service->InjectFault("gzip.bomb", 1, StandInFault::GzipBomb(small.MaxReplyBytes));
    Service->InjectFault("gzip.bomb", 2, StandInFault::GzipBomb(size_t{4} << 30));
    std::string first;
    std::string error;
    try {
        first = net::HttpSend(Rest("method=gzip.bomb"), net::HttpVerb::Get);
        net::HttpSend(Rest("method=gzip.bomb"), net::HttpVerb::Get);
    } catch (const HttpError& e) {
        error = e.Message;
    }
    EXPECT_EQ(first, std::string(small.MaxReplyBytes, ' '));
    EXPECT_EQ(error, "The reply from " + Host() + " was larger than 1 MiB and was cut off");
}

TEST_F(HttpLayer, FailedReplyTellsRetryAfterAndBodyStart)
{
    Service->InjectFault("busy.seconds", 1, StandInFault::HttpStatus(429, "7"));
    Service->InjectFault("busy.none", 1, StandInFault::HttpStatus(503));
    Service->InjectFault("busy.problem", 1, StandInFault::OAuthProblem("token_rejected"));
    standin::StandInReply large(std::string(10000, 'b'));
    large.Status = 500;
    Service->ScriptReply("busy.large", large);
    const struct {
        const char* Method;
        long Status;
        long RetryAfter;
        std::string Body;
    } cases[] = {
        {"busy.seconds", 429, 7, "Fault 429"},
        {"busy.none", 503, 0, "Fault 503"},
        {"busy.problem", 401, 0, "oauth_problem=token_rejected"},
        {"busy.large", 500, 0, std::string(HttpError::MaxErrorBodyBytes, 'b')},
    };
    for (const auto& c : cases) {
        try {
            net::HttpSend(Rest(std::string("method=") + c.Method), net::HttpVerb::Get);
            ADD_FAILURE() << c.Method << ": no error raised";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Status, c.Status) << c.Method;
            EXPECT_EQ(error.RetryAfterSeconds, c.RetryAfter) << c.Method;
            EXPECT_TRUE(error.Body.starts_with(c.Body)) << c.Method << ": " << error.Body;
            EXPECT_LE(error.Body.size(), HttpError::MaxErrorBodyBytes) << c.Method;
            EXPECT_EQ(error.Message.find(c.Body), std::string::npos) << c.Method;
        }
    }
}

TEST_F(HttpLayer, GetFollowsRedirectsWithUserAgentEachTime)
{
    Service->ServeGet("/version/a", standin::StandInReply::Redirect("/version/b", 301));
    Service->ServeGet("/version/b", standin::StandInReply::Redirect(Service->BaseUrl() + "version/c", 307));
    Service->ServeGet("/version/c", "1.4.7\r\nnotes");
    Service->ClearRequests();

    EXPECT_EQ(net::HttpGet(Service->BaseUrl() + "version/a", "Agent/1.0 (test; x)"), "1.4.7\r\nnotes");

    const auto requests = Service->Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.Verb, "GET");
        EXPECT_EQ(request.UserAgent, "Agent/1.0 (test; x)");
    }
    EXPECT_EQ(requests[2].Path, "/version/c");
}

TEST_F(HttpLayer, GetGivesUpAfterFiveRedirects)
{
    // A chain of exactly 5 redirects is followed; one more is refused.
    for (int i = 0; i < 6; ++i)
        Service->ServeGet("/hop/" + std::to_string(i),
                          standin::StandInReply::Redirect("/hop/" + std::to_string(i + 1)));
    Service->ServeGet("/hop/6", "end");

    EXPECT_EQ(net::HttpGet(Service->BaseUrl() + "hop/1", "ua"), "end");
    EXPECT_THROW(net::HttpGet(Service->BaseUrl() + "hop/0", "ua"), HttpError);
}

TEST_F(HttpLayer, GetFollowsRedirectsToHttpAndHttpsOnly)
{
    for (const std::string& target : {"ftp://127.0.0.1:" + std::to_string(Service->Port()) + "/version",
                                      std::string("file:///etc/hostname"), std::string("gopher://127.0.0.1/")}) {
        Service->ServeGet("/leaving", standin::StandInReply::Redirect(target));
        EXPECT_THROW(net::HttpGet(Service->BaseUrl() + "leaving", "ua"), HttpError) << target;
    }
}

TEST_F(HttpLayer, NoRedirectGetRaisesOnOneSendsNoFurther)
{
    StandInService elsewhere;
    elsewhere.ServeGet("/services/rest/", "<rsp stat=\"ok\"></rsp>");
    for (const int status : {301, 302, 303, 307, 308}) {
        const std::string method = "moved." + std::to_string(status);
        Service->InjectFault(method, 1, StandInFault::RedirectTo(elsewhere.BaseUrl() + "services/rest/", status));
        Service->ClearRequests();
        try {
            net::HttpSend(Rest("method=" + method + "&oauth%5Ftoken=SECRET123"), net::HttpVerb::Get);
            ADD_FAILURE() << "no error raised for " << status;
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Status, status);
            EXPECT_TRUE(error.Message.starts_with("The service at " + Host() + " answered " + std::to_string(status)))
                << error.Message;
            EXPECT_TRUE(error.Message.ends_with(": a redirect, which is not followed")) << error.Message;
        }
        ASSERT_EQ(Service->Requests().size(), 1u);
        EXPECT_EQ(Service->Requests()[0].Verb, "GET");
    }
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(HttpLayer, GetRaisesOnAnUnsuccessfulFinalStatus)
{
    Service->ServeGet("/moved", standin::StandInReply::Redirect("/missing"));
    try {
        net::HttpGet(Service->BaseUrl() + "moved", "ua");
        FAIL() << "no error raised";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Status, 404);
        EXPECT_NE(error.Message.find("404 Not Found"), std::string::npos) << error.Message;
    }
}

} // namespace
