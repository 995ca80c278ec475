#pragma once
// The HTTP layer: one fresh libcurl handle per request, released in every case.
#include <cstddef>
#include <memory>
#include <string>

#include "base/Errors.h"
#include "base/Seam.h"

namespace net {

enum class HttpVerb { Get, Post };

// Every failure of a request: no connection, a broken or timed-out transfer, a reply status
// outside 200..299, and a redirect where none is followed. The message names the host and the status
// or the failure, never the address's query (it carries the user's token).
class HttpError : public base::Error {
public:
    HttpError(std::string message, long status, std::string body = {}, long retryAfterSeconds = 0)
        : base::Error(std::move(message)), Status(status), Body(std::move(body)), RetryAfterSeconds(retryAfterSeconds)
    {
    }

    long Status; // the reply status; 0 when no complete reply arrived
    // The start of the reply's body (at most MaxErrorBodyBytes), for the caller to read the
    // service's reason from. Never to be shown whole: a service may echo the request in it.
    std::string Body;
    // What the reply's Retry-After asked for, in seconds from now; 0 when it asked for nothing.
    long RetryAfterSeconds;

    static constexpr size_t MaxErrorBodyBytes = 4096;
};

// A request that reached no service: its host's name is not known, or no connection could be
// made. Cause says why in the user's language ("connection refused").
class UnreachableError : public HttpError {
public:
    UnreachableError(std::string message, std::string cause) : HttpError(std::move(message), 0), Cause(std::move(cause))
    {
    }

    std::string Cause;
};

// One libcurl easy handle with the program's defaults (time-outs, user agent, http/https only,
// gzip asked for and unpacked).
class CurlHandle {
public:
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    void* Handle() const { return m_handle; }

private:
    void* m_handle; // CURL*, kept opaque so callers need no curl header
};

std::unique_ptr<CurlHandle> CreateHttpClient();

// The calls of the service, REST and OAuth, which follow no redirect: a 3xx reply raises HttpError.
// HttpVerb::Get: a GET. HttpVerb::Post: a POST as HTTP/1.0 with an empty body. Any other verb
// sends nothing and returns "". Returns the reply body as the bytes received; raises HttpError,
// UnreachableError when no connection was made.
std::string HttpSend(const std::string& url, HttpVerb verb);

// A GET of url that sends userAgent as its User-Agent and follows up to 5 redirects (http and
// https only), for the update check. Returns the final reply's body; raises HttpError on a
// transport failure, on a final status outside 200..299, on a redirect to another scheme and
// when more than 5 redirects would be needed.
std::string HttpGet(const std::string& url, const std::string& userAgent);

// Process-wide limits of every later request: connecting may take ConnectSeconds; a transfer
// that moves less than one byte per second for StallSeconds is aborted, and so is one that has
// not ended after TotalSeconds or whose reply body grows past MaxReplyBytes once unpacked (a
// small gzip reply may unpack to gigabytes). Each raises HttpError like any failed request.
struct HttpTimeouts {
    long ConnectSeconds = 30;
    long StallSeconds = 60;
    long TotalSeconds = 120;
    size_t MaxReplyBytes = size_t{64} << 20;
};
base::Seam<HttpTimeouts>& HttpTimeoutsSeam();

} // namespace net
