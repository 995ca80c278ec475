#pragma once
// A plain TCP client of a port on 127.0.0.1, for the clients a browser would never be: one that
// stays idle, or sends a byte now and then and never ends its request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

class RawClient {
public:
    explicit RawClient(int port) : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        Connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ConnectError = Connected ? 0 : errno;
    }
    // The port of an address "http://127.0.0.1:<port>/...".
    explicit RawClient(const std::string& address) : RawClient(std::stoi(address.substr(address.rfind(':') + 1))) {}
    ~RawClient()
    {
        StopTrickling();
        ::close(m_socket);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void Send(const std::string& bytes) { ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // From another thread, one byte every interval until StopTrickling or the end of the client.
    void Trickle(std::chrono::milliseconds interval)
    {
        m_trickler = std::thread([this, interval] {
            while (!m_stop) {
                Send("x");
                std::this_thread::sleep_for(interval);
            }
        });
    }
    void StopTrickling()
    {
        m_stop = true;
        if (m_trickler.joinable())
            m_trickler.join();
    }
    // The bytes the server has sent by now, without waiting.
    std::string Received() const
    {
        std::string bytes;
        char buffer[1024];
        ssize_t got = 0;
        while ((got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            bytes.append(buffer, static_cast<size_t>(got));
        return bytes;
    }
    // Waits up to limit for the server to close the connection; false when it is still open.
    bool ClosedWithin(std::chrono::milliseconds limit) const
    {
        pollfd watched{m_socket, POLLIN, 0};
        char byte;
        return ::poll(&watched, 1, static_cast<int>(limit.count())) == 1 &&
               ::recv(m_socket, &byte, 1, MSG_DONTWAIT) <= 0;
    }

    bool Connected = false;
    int ConnectError = 0;

private:
    int m_socket;
    std::atomic<bool> m_stop = false;
    std::thread m_trickler;
};
