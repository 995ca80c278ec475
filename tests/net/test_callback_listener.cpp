// The one-shot listener that takes the browser's return from the sign-in page.
#include <gtest/gtest.h>

#include "net/CallbackListener.h"
#include "net/Http.h"

using namespace net;

namespace {

// The status of a GET of the listener's address with this query: 200, or the refusal's status.
long Visit(const CallbackListener& listener, const std::string& query, std::string* body = nullptr)
{
    try {
        const std::string page = HttpSend(listener.Address() + query, HttpVerb::Get);
        if (body)
            *body = page;
        return 200;
    } catch (const HttpError& error) {
        return error.Status;
    }
}

TEST(CallbackListener, TakesOnlyTheExpectedTokenWithAVerifierThenStops)
{
    CallbackListener listener({"<p>done</p>", "<p>not this</p>"});
    ASSERT_TRUE(listener.Address().starts_with("http://127.0.0.1:")) << listener.Address();
    EXPECT_EQ(Visit(listener, "?oauth_token=t1&oauth_verifier=v"), 400);  // nothing expected yet

    listener.Expect("721-t1");
    const struct {
        const char* Query;
        const char* Why;
    } refused[] = {
        {"?oauth_token=721-other&oauth_verifier=123", "another token"},
        {"?oauth_token=721-t1", "no verifier"},
        {"?oauth_token=721-t1&oauth_verifier=", "an empty verifier"},
        {"favicon.ico", "no query"},
    };
    for (const auto& request : refused)
        EXPECT_EQ(Visit(listener, request.Query), 400) << request.Why;
    EXPECT_FALSE(listener.Verifier().has_value());

    std::string page;
    EXPECT_EQ(Visit(listener, "?oauth_token=721%2Dt1&oauth_verifier=123-456-789", &page), 200);
    EXPECT_EQ(page, "<p>done</p>");
    EXPECT_EQ(listener.Verifier(), "123-456-789");

    // One-shot: nobody listens any more.
    EXPECT_EQ(Visit(listener, "?oauth_token=721-t1&oauth_verifier=999"), 0);
    EXPECT_EQ(listener.Verifier(), "123-456-789");
}

TEST(CallbackListener, EachListenerHasAPortOfItsOwnAndStopsWhenDestroyed)
{
    std::string address;
    {
        CallbackListener first({"a", "r"});
        CallbackListener second({"a", "r"});
        EXPECT_NE(first.Address(), second.Address());
        address = first.Address();
    }
    EXPECT_THROW(HttpSend(address, HttpVerb::Get), HttpError);
}

} // namespace
