#include "standin/StandInService.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#include "standin/StandInGzip.h"
#include "standin/StandInOAuth.h"

namespace standin {

namespace {

constexpr const char* RestPath = "/services/rest/";

int PortOf(const sockaddr_storage& address)
{
    return address.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port) : -1;
}

// The server library hands the handler no socket, so the connection is found among the
// process's descriptors by its two ports and shut down (not closed: the library still owns it).
void ShutDownConnection(int localPort, int remotePort)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(folder))
            continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 && PortOf(local) == localPort &&
            PortOf(peer) == remotePort)
            shutdown(fd, SHUT_RDWR);
    }
    closedir(folder);
}

StandInRequest Record(const httplib::Request& req)
{
    StandInRequest request;
    request.Verb = req.method;
    request.Version = req.version;
    request.Target = req.target;
    const size_t question = req.target.find('?');
    request.Path = req.target.substr(0, question);
    if (question != std::string::npos)
        request.Query = req.target.substr(question + 1);
    request.Params = ParseQuery(request.Query);
    request.Body = req.body;
    request.UserAgent = req.get_header_value("User-Agent");
    request.Host = req.get_header_value("Host");
    request.AcceptEncoding = req.get_header_value("Accept-Encoding");
    return request;
}

void Send(const StandInReply& reply, httplib::Response& res)
{
    res.status = reply.Status;
    if (!reply.Location.empty())
        res.set_header("Location", reply.Location);
    if (!reply.RetryAfter.empty())
        res.set_header("Retry-After", reply.RetryAfter);
    res.set_content(reply.Body, reply.ContentType);
}

// Declares the whole body but sends only its first half, then gives up the connection.
void SendHalf(const StandInReply& reply, httplib::Response& res)
{
    res.status = reply.Status;
    const std::string body = reply.Body;
    const size_t half = body.size() / 2;
    res.set_content_provider(body.size(), reply.ContentType,
                             [body, half](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= half)
                                     return false;
                                 sink.write(body.data() + offset, half - offset);
                                 return true;
                             });
}

// Bytes already gzip-encoded, as they are: given through a provider, because the server
// library encodes a body set as content once more for a request that accepts an encoding.
void SendGzipped(std::string packed, httplib::Response& res)
{
    res.set_header("Content-Encoding", "gzip");
    const size_t size = packed.size();
    res.set_content_provider(size, "text/xml; charset=utf-8",
                             [packed = std::move(packed)](size_t offset, size_t length, httplib::DataSink& sink) {
                                 sink.write(packed.data() + offset, std::min(length, packed.size() - offset));
                                 return true;
                             });
}

} // namespace

// Sends the body two bytes at a time, pausing between pairs, until it is sent or the service stops.
void StandInService::SendTrickling(const StandInReply& reply, unsigned pauseMs, httplib::Response& res)
{
    res.status = reply.Status;
    const std::string body = reply.Body;
    res.set_content_provider(body.size(), reply.ContentType,
                             [this, body, pauseMs](size_t offset, size_t, httplib::DataSink& sink) {
                                 Pause(pauseMs);
                                 if (Stopping())
                                     return false;
                                 sink.write(body.data() + offset, std::min<size_t>(2, body.size() - offset));
                                 return true;
                             });
}

struct StandInService::Server {
    httplib::Server Http;
    std::thread Thread;
    std::condition_variable Wake;
    std::atomic<bool> Ended = false;

    void Serve(StandInService& service, const httplib::Request& req, httplib::Response& res)
    {
        const StandInRequest request = Record(req);
        const bool rest = request.Path == RestPath;
        const std::string key = rest ? request.Params.Value("method") : request.Path;

        std::optional<StandInFault> fault;
        {
            std::lock_guard lock(service.m_lock);
            service.m_requests.push_back(request);
            const int call = ++service.m_callCounts[key];
            const auto faults = service.m_faults.find(key);
            if (faults != service.m_faults.end()) {
                const auto chosen = faults->second.find(call);
                if (chosen != faults->second.end())
                    fault = chosen->second;
            }
        }

        if (fault) {
            switch (fault->What) {
            case StandInFault::AnswerStatus: {
                StandInReply reply = StandInReply::Html("Fault " + std::to_string(fault->Status));
                reply.Status = fault->Status;
                reply.RetryAfter = fault->RetryAfter;
                Send(reply, res);
                return;
            }
            case StandInFault::AnswerFailure: Send(FailReply(fault->Code, fault->Message), res); return;
            case StandInFault::AnswerOAuthProblem: Send(OAuthProblemReply(fault->Problem, request), res); return;
            case StandInFault::AnswerRedirect:
                Send(StandInReply::Redirect(fault->Location, fault->Status), res);
                return;
            case StandInFault::CloseBeforeReply: ShutDownConnection(req.local_port, req.remote_port); return;
            case StandInFault::GzipBombReply: SendGzipped(GzipOfBlanks(fault->Bytes), res); return;
            case StandInFault::DelayReply: service.Pause(fault->DelayMs); break;
            case StandInFault::CloseMidReply:
            case StandInFault::CloseAfterAnswer:
            case StandInFault::TrickleReply:
            case StandInFault::OversizedReply: break;
            }
        }

        StandInReply reply = rest ? service.AnswerRest(request, key) : service.AnswerGet(request);
        if (fault && fault->What == StandInFault::OversizedReply && reply.Body.size() < fault->Bytes)
            reply.Body.resize(fault->Bytes, ' ');
        if (fault && fault->What == StandInFault::CloseAfterAnswer)
            ShutDownConnection(req.local_port, req.remote_port);
        else if (fault && fault->What == StandInFault::CloseMidReply)
            SendHalf(reply, res);
        else if (fault && fault->What == StandInFault::TrickleReply)
            service.SendTrickling(reply, fault->DelayMs, res);
        else
            Send(reply, res);
    }
};

StandInService::StandInService(int port) : m_server(std::make_unique<Server>())
{
    httplib::Server& http = m_server->Http;
    http.new_task_queue = [] { return new httplib::ThreadPool(4); };
    const httplib::Server::Handler serve = [this](const httplib::Request& req, httplib::Response& res) {
        m_server->Serve(*this, req, res);
    };
    http.Get(".*", serve);
    http.Post(".*", serve);

    m_port = port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0)
        throw std::runtime_error("The stand-in service cannot listen on 127.0.0.1:" + std::to_string(port));

    m_server->Thread = std::thread([server = m_server.get()] {
        // The worker threads inherit this mask: a client that hangs up mid-reply must give
        // a failed write, not end the process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        server->Http.listen_after_bind();
        server->Ended = true;
    });
    // Stopping before the accept loop runs would be lost, so construction waits for it.
    while (!http.is_running() && !m_server->Ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StandInService::~StandInService()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_server->Wake.notify_all();
    m_server->Http.stop();
    m_server->Thread.join();
}

std::string StandInService::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void StandInService::ScriptReply(const std::string& method, StandInReply reply)
{
    std::lock_guard lock(m_lock);
    m_methodReplies.insert_or_assign(method, std::move(reply));
}

void StandInService::ScriptReply(const std::string& method, const std::string& idName, const std::string& idValue,
                                 StandInReply reply)
{
    std::lock_guard lock(m_lock);
    m_idReplies.insert_or_assign(method + '\n' + idName + '\n' + idValue, std::move(reply));
}

void StandInService::HandleMethod(const std::string& method, StandInHandler handler)
{
    std::lock_guard lock(m_lock);
    m_methodHandlers.insert_or_assign(method, std::move(handler));
}

void StandInService::HandleGet(const std::string& path, StandInHandler handler)
{
    std::lock_guard lock(m_lock);
    m_getHandlers.insert_or_assign(path, std::move(handler));
}

void StandInService::ServeGet(const std::string& path, StandInReply reply)
{
    HandleGet(path, [reply](const StandInRequest&) { return reply; });
}

void StandInService::InjectFault(const std::string& methodOrPath, int call, StandInFault fault)
{
    std::lock_guard lock(m_lock);
    m_faults[methodOrPath].insert_or_assign(call, std::move(fault));
}

std::vector<StandInRequest> StandInService::Requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

std::vector<StandInRequest> StandInService::RequestsTo(std::string_view pathPrefix) const
{
    std::vector<StandInRequest> matching;
    for (const StandInRequest& request : Requests())
        if (request.Path.starts_with(pathPrefix))
            matching.push_back(request);
    return matching;
}

void StandInService::ClearRequests()
{
    std::lock_guard lock(m_lock);
    m_requests.clear();
}

std::string StandInService::FailReply(int code, const std::string& message)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n\t<err code=\"" + std::to_string(code) +
           "\" msg=\"" + EscapeXml(message) + "\" />\n</rsp>\n";
}

StandInReply StandInService::AnswerRest(const StandInRequest& request, const std::string& method)
{
    StandInHandler handler;
    {
        std::lock_guard lock(m_lock);
        for (const auto& [name, value] : request.Params.List) {
            const auto scripted = m_idReplies.find(method + '\n' + name + '\n' + value);
            if (scripted != m_idReplies.end())
                return scripted->second;
        }
        const auto scripted = m_methodReplies.find(method);
        if (scripted != m_methodReplies.end())
            return scripted->second;
        const auto registered = m_methodHandlers.find(method);
        if (registered != m_methodHandlers.end())
            handler = registered->second;
    }
    if (handler)
        return handler(request);
    return FailReply(112, "Method \"" + method + "\" not found");
}

StandInReply StandInService::AnswerGet(const StandInRequest& request)
{
    StandInHandler handler;
    {
        std::lock_guard lock(m_lock);
        const auto registered = m_getHandlers.find(request.Path);
        if (registered != m_getHandlers.end())
            handler = registered->second;
    }
    if (handler)
        return handler(request);
    StandInReply missing = StandInReply::Html("Not found");
    missing.Status = 404;
    return missing;
}

bool StandInService::Stopping() const
{
    std::lock_guard lock(m_lock);
    return m_stopping;
}

void StandInService::Pause(unsigned milliseconds)
{
    std::unique_lock lock(m_lock);
    m_server->Wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
}

} // namespace standin
