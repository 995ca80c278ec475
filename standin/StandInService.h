#pragma once
// A local stand-in for the photo service: an HTTP server on 127.0.0.1 that answers
// POST (or GET) /services/rest/ by the `method` parameter and other GET paths by path, from
// scripted replies and registered handlers, records every request, and injects faults. The
// server library encodes text replies for a request that accepts gzip (or brotli, which it
// prefers), so compressed replies come as the service's do.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "standin/StandInTypes.h"

namespace httplib {
struct Response;
}

namespace standin {

class StandInService {
public:
    // Starts serving on a background thread at once; port 0 takes a free ephemeral port.
    // Raises std::runtime_error when the port cannot be bound.
    explicit StandInService(int port = 0);
    // Stops serving and waits for the requests in progress (a delayed one is cut short).
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>/": the service root the client appends "services/rest/" to.
    std::string BaseUrl() const;

    // How a REST call is answered, first match wins: a fault put on it; the scripted reply for
    // its method and id; the scripted reply for its method; the handler of its method; else the
    // service's "method not found" failure. Scripted replies are kept until replaced.
    void ScriptReply(const std::string& method, StandInReply reply);
    // Only for the calls whose parameter idName (e.g. "photo_id") has the value idValue.
    void ScriptReply(const std::string& method, const std::string& idName, const std::string& idValue,
                     StandInReply reply);

    // Extension point: code of its own files answers a REST method or a GET path. A later
    // registration for the same method or path replaces the earlier one. Handlers run on the
    // server's threads, one request at a time per connection; they may call Requests().
    void HandleMethod(const std::string& method, StandInHandler handler);
    void HandleGet(const std::string& path, StandInHandler handler);
    // A GET path answered with the same reply every time.
    void ServeGet(const std::string& path, StandInReply reply);

    // Puts a fault on the call-th request (counted from 1 since start) of a REST method, or of a
    // GET path when methodOrPath begins with "/".
    void InjectFault(const std::string& methodOrPath, int call, StandInFault fault);

    // Every request received so far, in order of arrival.
    std::vector<StandInRequest> Requests() const;
    // Those whose path begins with pathPrefix ("/services/rest/", say).
    std::vector<StandInRequest> RequestsTo(std::string_view pathPrefix) const;
    void ClearRequests();

    // The body of the service's "fail" reply.
    static std::string FailReply(int code, const std::string& message);

private:
    struct Server;

    StandInReply AnswerRest(const StandInRequest& request, const std::string& method);
    StandInReply AnswerGet(const StandInRequest& request);
    // Waits up to milliseconds; returns early when the service stops.
    void Pause(unsigned milliseconds);
    bool Stopping() const;
    void SendTrickling(const StandInReply& reply, unsigned pauseMs, httplib::Response& res);

    mutable std::mutex m_lock;
    std::map<std::string, StandInReply> m_methodReplies;
    std::map<std::string, StandInReply> m_idReplies; // key: method, idName, idValue joined by '\n'
    std::map<std::string, StandInHandler> m_methodHandlers;
    std::map<std::string, StandInHandler> m_getHandlers;
    std::map<std::string, std::map<int, StandInFault>> m_faults;
    std::map<std::string, int> m_callCounts;
    std::vector<StandInRequest> m_requests;
    bool m_stopping = false;

    std::unique_ptr<Server> m_server;
    int m_port = 0;
};

} // namespace standin
