#pragma once
// The browser's way back from the sign-in page: a one-shot HTTP listener on 127.0.0.1 at a free
// port and under a random path that only the service learns. It takes the first request to that
// path that carries the expected oauth_token and a verifier, stops listening, answers it with a
// page saying the user may close it; every other request gets a plain error page while it goes
// on waiting. Connections are served side by side, each for a short time at most, so none can
// hold up another or the listener's end.
#include <chrono>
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

    // How long one connection may take to bring its request; then it is closed unanswered.
    static constexpr std::chrono::milliseconds DefaultConnectionLimit{5000};

    // Listens at once, on a thread of its own; raises base::Error when no port or no random
    // path can be had.
    explicit CallbackListener(Pages pages, std::chrono::milliseconds connectionLimit = DefaultConnectionLimit);
    // Stops listening and waits for its thread, which never blocks on a connection.
    ~CallbackListener();
    CallbackListener(const CallbackListener&) = delete;
    CallbackListener& operator=(const CallbackListener&) = delete;

    // "http://127.0.0.1:<port>/<32 hex digits>", the oauth_callback to give the service.
    std::string Address() const;
    // Only a request with this oauth_token is taken; until it is set, every request is refused.
    void Expect(const std::string& requestToken);
    // The verifier, once the expected request has arrived; the port is closed by then.
    std::optional<std::string> Verifier() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace net
