// The one-shot listener that takes the browser's return from the sign-in page.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/CallbackListener.h"
#include "net/Http.h"
#include "tests/support/RawClient.h"

using namespace net;
using namespace std::chrono_literals;

namespace {

// The status of a GET of the address: 200, or the refusal's status.
long Visit(const std::string& address, std::string* body = nullptr)
{
    try {
        const std::string page = HttpSend(address, HttpVerb::Get);
        if (body)
            *body = page;
        return 200;
    } catch (const HttpError& error) {
        return error.Status;
    }
}

long Visit(const CallbackListener& listener, const std::string& query, std::string* body = nullptr)
{
    return Visit(listener.Address() + query, body);
}

// "http://127.0.0.1:<port>/": the listener's address without its random path.
std::string Root(const CallbackListener& listener)
{
    const std::string address = listener.Address();
    return address.substr(0, address.find('/', 7) + 1);
}

TEST(CallbackListener, TakesOnlyTheExpectedTokenWithAVerifierAtItsPathThenCloses)
{
    CallbackListener listener({"<p>done</p>", "<p>not this</p>"});
    const std::string address = listener.Address();
    ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
    const std::string path = address.substr(Root(listener).size());
    EXPECT_EQ(path.size(), 32u) << address;
    EXPECT_EQ(path.find_first_not_of("0123456789abcdef"), std::string::npos) << address;
    EXPECT_NE(CallbackListener({"a", "r"}).Address().substr(Root(listener).size()), path);

    // Nothing expected yet: not even the empty token of a return without one.
    for (const char* query :
         {"?oauth_token=t1&oauth_verifier=v", "?oauth_verifier=v", "?oauth_token=&oauth_verifier=v"})
        EXPECT_EQ(Visit(listener, query), 400) << query;

    listener.Expect("721-t1");
    const struct {
        std::string Address;
        const char* Why;
    } refused[] = {
        {address + "?oauth_token=721-other&oauth_verifier=123", "another token"},
        {address + "?oauth_token=721-t1", "no verifier"},
        {address + "?oauth_token=721-t1&oauth_verifier=", "an empty verifier"},
        {address + "/favicon.ico", "no query"},
        {Root(listener) + "?oauth_token=721-t1&oauth_verifier=forged", "the root, as a forger would guess"},
        {address + "0?oauth_token=721-t1&oauth_verifier=forged", "a longer path"},
    };
    for (const auto& request : refused)
        EXPECT_EQ(Visit(request.Address), 400) << request.Why;
    EXPECT_FALSE(listener.Verifier().has_value());

    std::string page;
    EXPECT_EQ(Visit(listener, "?oauth_token=721%2Dt1&oauth_verifier=123-456-789", &page), 200);
    EXPECT_EQ(page, "<p>done</p>");
    EXPECT_EQ(listener.Verifier(), "123-456-789");

    // One-shot: the port was closed before the page went out.
    const RawClient late(address);
    EXPECT_FALSE(late.Connected);
    EXPECT_EQ(late.ConnectError, ECONNREFUSED);
    EXPECT_EQ(listener.Verifier(), "123-456-789");
}

TEST(CallbackListener, IdleAndSlowConnectionsHoldUpNoOther)
{
    CallbackListener listener({"<p>done</p>", "<p>not this</p>"});
    listener.Expect("721-t1");
    RawClient idle(listener.Address());
    RawClient slow(listener.Address());
    ASSERT_TRUE(idle.Connected && slow.Connected);
    slow.Send("GET /");
    slow.Trickle(100ms);

    EXPECT_EQ(Visit(listener, "?oauth_token=721-t1&oauth_verifier=v"), 200);
    // Served before the two that came first, which were still waited for: never answered.
    EXPECT_EQ(idle.Received(), "");
    EXPECT_EQ(slow.Received(), "");
}

// Past its limit of 16 connections the listener closes the oldest idle one, never the newest,
// and the browser's request still gets through. Their own time limit lies far beyond the test.
TEST(CallbackListener, PastItsLimitTheOldestIdleIsClosed)
{
    CallbackListener listener({"<p>done</p>", "<p>not this</p>"}, 600s);
    listener.Expect("721-t1");
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 17; ++i) {
        idle.push_back(std::make_unique<RawClient>(listener.Address()));
        ASSERT_TRUE(idle.back()->Connected) << i;
    }
    EXPECT_TRUE(idle[0]->ClosedWithin(10s));
    for (size_t i = 1; i < idle.size(); ++i)
        EXPECT_FALSE(idle[i]->ClosedWithin(0ms)) << i;

    EXPECT_EQ(Visit(listener, "?oauth_token=721-t1&oauth_verifier=v"), 200);
    EXPECT_EQ(idle[0]->Received(), "");
}

TEST(CallbackListener, ConnectionThatNeverEndsItsRequestIsClosedAtTheLimit)
{
    CallbackListener listener({"a", "r"}, 300ms);
    RawClient slow(listener.Address());
    ASSERT_TRUE(slow.Connected);
    slow.Send("GET /");
    // A byte now and then, never the end of the request: the limit is overall, not per byte.
    slow.Trickle(100ms);
    EXPECT_TRUE(slow.ClosedWithin(10s));
}

} // namespace
