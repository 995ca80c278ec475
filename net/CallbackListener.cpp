#include "net/CallbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/Errors.h"
#include "base/FormFields.h"

namespace net {

namespace {

// A request line and its headers fit in this much; anything longer is not the service's redirect.
constexpr size_t MaxRequestBytes = 8192;
// A connection that sends nothing must not hold up the one that brings the verifier.
constexpr int ReadTimeoutSeconds = 5;

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }
    void Reset(int descriptor = -1)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

// The decoded value of a query parameter of a request target; "" when it is absent.
std::string QueryValue(std::string_view target, std::string_view name)
{
    const size_t question = target.find('?');
    if (question == std::string_view::npos)
        return "";
    return base::FormValue(base::DecodeFormFields(target.substr(question + 1)), name).value_or("");
}

// The request target of a GET, or "" when the connection brings no complete GET request line.
std::string ReadTarget(int connection)
{
    timeval timeout{ReadTimeoutSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MaxRequestBytes) {
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0)
            break;
        request.append(buffer, static_cast<size_t>(received));
    }
    const size_t lineEnd = request.find("\r\n");
    if (lineEnd == std::string::npos || !request.starts_with("GET "))
        return "";
    const std::string line = request.substr(4, lineEnd - 4);
    return line.substr(0, line.find(' '));
}

void Reply(int connection, bool accepted, const std::string& page)
{
    const std::string response = std::string(accepted ? "HTTP/1.1 200 OK" : "HTTP/1.1 400 Bad Request") +
                                 "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(page.size()) +
                                 "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page;
    size_t sent = 0;
    while (sent < response.size()) {
        const ssize_t written = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            break;
        sent += static_cast<size_t>(written);
    }
    ::shutdown(connection, SHUT_WR);
}

} // namespace

struct CallbackListener::State {
    Pages PageTexts;
    Descriptor Listening;
    Descriptor WakeRead;
    Descriptor WakeWrite;
    int Port = 0;
    std::thread Thread;

    mutable std::mutex Lock;
    std::string Expected;
    std::optional<std::string> Verifier;

    void Serve()
    {
        for (;;) {
            pollfd watched[2] = {{Listening.Get(), POLLIN, 0}, {WakeRead.Get(), POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[1].revents != 0)
                return;
            const Descriptor connection(::accept4(Listening.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.Get() >= 0 && Answer(connection.Get())) {
                // One-shot: later connections are refused by the system.
                Listening.Reset();
                return;
            }
        }
    }

    // True when the connection brought the verifier.
    bool Answer(int connection)
    {
        const std::string target = ReadTarget(connection);
        const std::string token = QueryValue(target, "oauth_token");
        const std::string verifier = QueryValue(target, "oauth_verifier");
        bool accepted = false;
        {
            std::lock_guard lock(Lock);
            accepted = !Expected.empty() && token == Expected && !verifier.empty();
            if (accepted)
                Verifier = verifier;
        }
        Reply(connection, accepted, accepted ? PageTexts.Accepted : PageTexts.Refused);
        return accepted;
    }
};

CallbackListener::CallbackListener(Pages pages) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.PageTexts = std::move(pages);
    const auto refuse = [] {
        throw base::Error(std::string("No port on 127.0.0.1 can take the sign-in: ") + std::strerror(errno));
    };

    state.Listening.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (state.Listening.Get() < 0 || ::bind(state.Listening.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(state.Listening.Get(), 8) != 0 ||
        ::getsockname(state.Listening.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        refuse();
    state.Port = ntohs(address.sin_port);

    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC) != 0)
        refuse();
    state.WakeRead.Reset(wake[0]);
    state.WakeWrite.Reset(wake[1]);
    state.Thread = std::thread([&state] { state.Serve(); });
}

CallbackListener::~CallbackListener()
{
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_state->WakeWrite.Get(), &stop, 1);
    m_state->Thread.join();
}

std::string CallbackListener::Address() const
{
    return "http://127.0.0.1:" + std::to_string(m_state->Port) + "/";
}

void CallbackListener::Expect(const std::string& requestToken)
{
    std::lock_guard lock(m_state->Lock);
    m_state->Expected = requestToken;
}

std::optional<std::string> CallbackListener::Verifier() const
{
    std::lock_guard lock(m_state->Lock);
    return m_state->Verifier;
}

} // namespace net
