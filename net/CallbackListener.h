#pragma once
// The browser's way back from the sign-in page: a one-shot HTTP listener on 127.0.0.1 at a free
// port. It takes the first request that carries the expected oauth_token and a verifier, answers
// it with a page saying the user may close it, and stops listening; every other request gets a
// plain error page while it goes on waiting.
#include <memory>
#include <optional>
#include <string>

namespace net {

class CallbackListener {
public:
    // Whole HTML pages for the accepted request and for every other one.
    struct Pages {
        std::string Accepted;
        std::string Refused;
    };

    // Listens at once, on a thread of its own; raises base::Error when no port can be had.
    explicit CallbackListener(Pages pages);
    // Stops listening and waits for its thread.
    ~CallbackListener();
    CallbackListener(const CallbackListener&) = delete;
    CallbackListener& operator=(const CallbackListener&) = delete;

    // "http://127.0.0.1:<port>/", the oauth_callback to give the service.
    std::string Address() const;
    // Only a request with this oauth_token is taken; until it is set, every request is refused.
    void Expect(const std::string& requestToken);
    // The verifier, once the expected request has arrived.
    std::optional<std::string> Verifier() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace net
