#include "net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <stop_token>

#include "base/Format.h"
#include "base/StopScope.h"
#include "base/Translation.h"
#include "base/Version.h"

namespace net {

namespace {

// The update check's server may move its file; more hops than this are a loop or a trap.
constexpr long MaxRedirects = 5;
constexpr const char* DefaultUserAgent = "Quillmark/" QUILLMARK_VERSION;

void InitCurlOnce()
{
    // Lives until the program ends, so the global clean-up runs after every handle is gone.
    static const struct Global {
        Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~Global() { curl_global_cleanup(); }
    } global;
}

CURL* Curl(const CurlHandle& client)
{
    return static_cast<CURL*>(client.Handle());
}

// "host" or "host:port" of an address, for messages that must not show the address's query.
std::string HostOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return "(unknown host)";
    std::string result;
    char* part = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        result = part;
        curl_free(part);
    }
    if (curl_url_get(parsed.get(), CURLUPART_PORT, &part, 0) == CURLUE_OK) {
        result += std::string(":") + part;
        curl_free(part);
    }
    return result.empty() ? "(unknown host)" : result;
}

struct Transfer {
    std::string Body;
    std::string Reason; // reason phrase of the last status line received
    size_t MaxBody = 0;
    bool Oversized = false;
};

size_t CollectBody(char* data, size_t size, size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    if (size * count > transfer.MaxBody - transfer.Body.size()) {
        transfer.Oversized = true;
        return 0; // makes curl abort the transfer
    }
    transfer.Body.append(data, size * count);
    return size * count;
}

std::string SizeText(size_t bytes)
{
    return bytes % (size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

size_t CollectStatusLine(char* data, size_t size, size_t count, void* transfer)
{
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        std::string& reason = static_cast<Transfer*>(transfer)->Reason;
        reason.clear();
        const size_t codeStart = line.find(' ');
        const size_t reasonStart = codeStart == line.npos ? line.npos : line.find(' ', codeStart + 1);
        // The server's own words go into a message box: printable ASCII only, and not too long.
        for (size_t i = reasonStart == line.npos ? line.size() : reasonStart + 1; i < line.size() && reason.size() < 80;
             ++i)
            if (line[i] >= 0x20 && line[i] < 0x7F)
                reason += line[i];
    }
    return size * count;
}

// Runs the transfer curl is set up for to its end, or abandons it with base::StepCancelled as soon
// as stop is asked to stop: a wake-up ends the wait for the network at once.
CURLcode RunTransfer(CURL* curl, const std::stop_token& stop)
{
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK)
        throw HttpError("The HTTP client could not be created", 0);
    // Taken out again in every case, before the multi handle goes.
    const struct Joined {
        CURLM* Multi;
        CURL* Easy;
        ~Joined() { curl_multi_remove_handle(Multi, Easy); }
    } joined{multi.get(), curl};
    const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });

    for (int running = 1;;) {
        CURLMcode state = curl_multi_perform(multi.get(), &running);
        if (state == CURLM_OK && running == 0)
            break;
        if (stop.stop_requested())
            throw base::StepCancelled{};
        if (state == CURLM_OK)
            state = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        if (state != CURLM_OK)
            throw HttpError(base::Format("The HTTP transfer failed: %s", curl_multi_strerror(state)), 0);
    }
    int left = 0;
    const CURLMsg* done = curl_multi_info_read(multi.get(), &left);
    return done && done->msg == CURLMSG_DONE ? done->data.result : CURLE_FAILED_INIT;
}

// Why a transfer reached no service, in the user's words; empty when it did reach one.
std::string UnreachableCause(CURL* curl, CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return base::_("the server's name is not known");
    case CURLE_COULDNT_CONNECT: break;
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected > 0)
            return {};
        return base::_("no answer in time");
    }
    default: return {};
    }
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    switch (osError) {
    case ECONNREFUSED: return base::_("connection refused");
    case ENETUNREACH:
    case EHOSTUNREACH: return base::_("no route to the network");
    case ETIMEDOUT: return base::_("no answer in time");
    default: return base::_("no connection could be made");
    }
}

// Makes a client, lets prepare set the verb and its options, and runs the transfer on this thread.
// followed: whether redirects are followed, up to MaxRedirects (then a final 3xx cannot happen
// short of the limit, which curl reports as a failure); otherwise a 3xx reply raises HttpError.
template <class Prepare>
std::string PerformHere(const std::string& url, bool followed, Prepare prepare, const std::stop_token& stop)
{
    Transfer transfer;
    transfer.MaxBody = HttpTimeoutsSeam().Current().MaxReplyBytes;
    char detail[CURL_ERROR_SIZE] = ""; // declared first: curl may write to it until the client goes
    auto client = CreateHttpClient();
    CURL* curl = Curl(*client);
    prepare(curl);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followed ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectStatusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);

    const CURLcode result = RunTransfer(curl, stop);
    char* lastUrl = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &lastUrl);
    const std::string host = HostOf(lastUrl ? lastUrl : url);
    if (transfer.Oversized)
        throw HttpError(base::FillIn(base::_("The reply from %s was larger than %s and was cut off"),
                                     {host, SizeText(transfer.MaxBody)}),
                        0);
    if (const std::string cause = UnreachableCause(curl, result); !cause.empty())
        throw UnreachableError(base::FillIn(base::_("The request to %s failed: %s"), {host, cause}), cause);
    if (result != CURLE_OK)
        throw HttpError(base::FillIn(base::_("The request to %s failed: %s"),
                                     {host, detail[0] ? detail : curl_easy_strerror(result)}),
                        0);

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (!followed && status >= 300 && status < 400)
        throw HttpError(base::FillIn(base::_("The service at %s answered %s %s: a redirect, which is not followed"),
                                     {host, std::to_string(status), transfer.Reason}),
                        status);
    if (status < 200 || status > 299) {
        curl_off_t retryAfter = 0;
        curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter);
        throw HttpError(base::FillIn(base::_("The service at %s answered %s %s"),
                                     {host, std::to_string(status), transfer.Reason}),
                        status, transfer.Body.substr(0, HttpError::MaxErrorBodyBytes),
                        static_cast<long>(std::max<curl_off_t>(retryAfter, 0)));
    }
    return std::move(transfer.Body);
}

// A request blocks its thread; the stop of the work that asks for it abandons it.
template <class Prepare>
std::string Perform(const std::string& url, bool followed, Prepare prepare)
{
    const std::stop_token stop = base::CurrentStopToken();
    if (stop.stop_requested())
        throw base::StepCancelled{};
    return PerformHere(url, followed, prepare, stop);
}

std::string Post(const std::string& url)
{
    return Perform(url, false, [](CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    });
}

// A redirect would take signed parameters to another address: it is refused, as for a POST.
std::string GetWithoutRedirects(const std::string& url)
{
    return Perform(url, false, [](CURL* curl) { curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); });
}

} // namespace

CurlHandle::CurlHandle()
{
    InitCurlOnce();
    m_handle = curl_easy_init();
    if (!m_handle)
        throw HttpError("The HTTP client could not be created", 0);
    const HttpTimeouts timeouts = HttpTimeoutsSeam().Current();
    CURL* curl = Curl(*this);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.ConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.StallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeouts.TotalSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, DefaultUserAgent);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Unpacked before CollectBody sees it, so the size cap holds for what the reply unpacks to.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
}

CurlHandle::~CurlHandle()
{
    curl_easy_cleanup(Curl(*this));
}

std::unique_ptr<CurlHandle> CreateHttpClient()
{
    return std::make_unique<CurlHandle>();
}

std::string HttpSend(const std::string& url, HttpVerb verb)
{
    switch (verb) {
    case HttpVerb::Get: return GetWithoutRedirects(url);
    case HttpVerb::Post: return Post(url);
    }
    return "";
}

std::string HttpGet(const std::string& url, const std::string& userAgent)
{
    return Perform(url, true, [&userAgent](CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    });
}

base::Seam<HttpTimeouts>& HttpTimeoutsSeam()
{
    static base::Seam<HttpTimeouts> seam;
    return seam;
}

} // namespace net
