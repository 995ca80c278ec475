#include "net/CallbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Descriptor.h"
#include "base/Errors.h"
#include "base/FormFields.h"
#include "base/RandomHex.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// A request line and its headers fit in this much; anything longer is not the service's redirect.
constexpr size_t MaxRequestBytes = 8192;
// More connections at once than a browser opens; the oldest makes room for a new one.
constexpr size_t MaxConnections = 16;
// 128 bits: no local user can guess the path the service sends the browser back to.
constexpr size_t PathBytes = 16;

// A connection being read, until its request is whole or its time is up.
struct Connection {
    Connection(int socket, Clock::time_point deadline) : Socket(socket), Deadline(deadline) {}
    base::Descriptor Socket;
    Clock::time_point Deadline;
    std::string Request;
};

// The decoded value of a query parameter of a request target; "" when it is absent.
std::string QueryValue(std::string_view target, std::string_view name)
{
    const size_t question = target.find('?');
    if (question == std::string_view::npos)
        return "";
    return base::FormValue(base::DecodeFormFields(target.substr(question + 1)), name).value_or("");
}

// The request target of a GET, or "" when the request holds no complete GET request line.
std::string TargetOf(const std::string& request)
{
    const size_t lineEnd = request.find("\r\n");
    if (lineEnd == std::string::npos || !request.starts_with("GET "))
        return "";
    const std::string line = request.substr(4, lineEnd - 4);
    return line.substr(0, line.find(' '));
}

// The socket does not block: a page this small fits into its send buffer.
void Reply(int connection, bool accepted, const std::string& page)
{
    const std::string response =
        std::string(accepted ? "HTTP/1.1 200 OK" : "HTTP/1.1 400 Bad Request") +
        "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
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

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

} // namespace

struct CallbackListener::State {
    Pages PageTexts;
    std::chrono::milliseconds ConnectionLimit{};
    std::string Path;
    base::Descriptor Listening;
    base::Descriptor WakeRead;
    base::Descriptor WakeWrite;
    int Port = 0;
    std::list<Connection> Connections;
    std::thread Thread;

    mutable std::mutex Lock;
    std::string Expected;
    std::optional<std::string> Verifier;

    void Serve()
    {
        std::vector<pollfd> watched;
        for (;;) {
            watched.assign({{WakeRead.Get(), POLLIN, 0}, {Listening.Get(), POLLIN, 0}});
            Clock::time_point next = Clock::time_point::max();
            for (const Connection& connection : Connections) {
                watched.push_back({connection.Socket.Get(), POLLIN, 0});
                next = std::min(next, connection.Deadline);
            }
            const int timeout = Connections.empty() ? -1 : MillisecondsUntil(next);
            if (::poll(watched.data(), watched.size(), timeout) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (watched[0].revents != 0)
                return;

            const Clock::time_point now = Clock::now();
            auto connection = Connections.begin();
            for (size_t i = 2; connection != Connections.end(); ++i) {
                if (watched[i].revents != 0 && Read(*connection)) {
                    if (Answer(*connection)) {
                        Connections.clear();
                        return;
                    }
                    connection = Connections.erase(connection);
                } else if (connection->Deadline <= now) {
                    connection = Connections.erase(connection);
                } else {
                    ++connection;
                }
            }
            if (watched[1].revents != 0)
                Accept(now);
        }
    }

    void Accept(Clock::time_point now)
    {
        for (;;) {
            const int socket = ::accept4(Listening.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (socket < 0)
                return;
            if (Connections.size() == MaxConnections)
                Connections.pop_front();
            Connections.emplace_back(socket, now + ConnectionLimit);
        }
    }

    // True when the connection's request is whole, or will never be.
    static bool Read(Connection& connection)
    {
        char buffer[1024];
        for (;;) {
            const ssize_t received = ::recv(connection.Socket.Get(), buffer, sizeof buffer, 0);
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0)
                return true;
            connection.Request.append(buffer, static_cast<size_t>(received));
            if (connection.Request.find("\r\n\r\n") != std::string::npos ||
                connection.Request.size() >= MaxRequestBytes)
                return true;
        }
    }

    // True when the connection brought the verifier: the port is closed before it is answered,
    // so nobody can connect once the browser has seen the page.
    bool Answer(const Connection& connection)
    {
        const std::string target = TargetOf(connection.Request);
        const std::string token = QueryValue(target, "oauth_token");
        const std::string verifier = QueryValue(target, "oauth_verifier");
        bool accepted = false;
        if (target.substr(0, target.find('?')) == "/" + Path) {
            std::lock_guard lock(Lock);
            accepted = !Expected.empty() && token == Expected && !verifier.empty();
            if (accepted) {
                Listening.Reset();
                Verifier = verifier;
            }
        }
        Reply(connection.Socket.Get(), accepted, accepted ? PageTexts.Accepted : PageTexts.Refused);
        return accepted;
    }
};

CallbackListener::CallbackListener(Pages pages, std::chrono::milliseconds connectionLimit)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.PageTexts = std::move(pages);
    state.ConnectionLimit = connectionLimit;
    const auto path = base::RandomHex(PathBytes);
    if (!path)
        throw base::Error("No random numbers are available for the sign-in's address");
    state.Path = *path;
    const auto refuse = [] {
        throw base::Error(std::string("No port on 127.0.0.1 can take the sign-in: ") + std::strerror(errno));
    };

    state.Listening.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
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
    return "http://127.0.0.1:" + std::to_string(m_state->Port) + "/" + m_state->Path;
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
