// The stand-in service itself: how it picks its answers, its faults, its gzip coding, stopping,
// and the program.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include <zlib.h>

#include "net/Http.h"
#include "standin/StandInCommandLine.h"
#include "standin/StandInService.h"

using standin::StandInFault;
using standin::StandInReply;
using standin::StandInRequest;
using standin::StandInService;

namespace {

// Drives the service over real HTTP on the loopback address. A test first scripts replies,
// handlers or faults by method name or path, then calls the service and compares what comes back.
// The net calls throw net::HttpError on a failing status, so tests that look at statuses, headers
// or packed bytes use httplib::Client instead. Rest posts with its parameters in the address, not
// in a body. The last two tests check the command line reader and the program run as a child
// process.
std::string Rest(const StandInService& service, const std::string& query)
{
    return net::HttpSend(service.BaseUrl() + "services/rest/?" + query, net::HttpVerb::Post);
}

TEST(StandIn, ParseQueryDecodesInOrder)
{
    // Each piece pins one rule: + is a space, hex digits may be of either case, a name without =
    // has an empty value, and an empty name is kept. The broken escapes %zz and %4 stay as
    // written, the empty piece between && is dropped, and only the first = splits, so g=h=i gives
    // g the value h=i.
    const auto params = standin::ParseQuery("a=1&b=x+y&c=%41%2d%2D&d&=e&f=%zz%4&&g=h=i");
    const std::vector<std::pair<std::string, std::string>> expected{{"a", "1"}, {"b", "x y"},   {"c", "A--"}, {"d", ""},
                                                                    {"", "e"},  {"f", "%zz%4"}, {"g", "h=i"}};
    EXPECT_EQ(params.List, expected);
    EXPECT_EQ(params.Value("g"), "h=i");
    // A missing name reads as the same empty string as a name without a value, so only Has can
    // tell the two apart.
    EXPECT_EQ(params.Value("missing"), "");
    EXPECT_TRUE(params.Has("d"));
}

TEST(StandIn, AnswersByIdThenMethodThenHandlerElseMethodNotFound)
{
    StandInService service;
    std::vector<std::string> handled;
    // Notes the ids that reach the handler, so that the list can show at the end which calls a
    // scripted reply took over.
    service.HandleMethod("flickr.photos.getInfo", [&handled](const StandInRequest& request) {
        handled.push_back(request.Params.Value("photo_id"));
        return StandInReply("from handler");
    });
    // %5F is an underscore: the parameter's name is escaped too, so it matches only once names are
    // decoded.
    EXPECT_EQ(Rest(service, "method=flickr.photos.getInfo&photo%5Fid=1"), "from handler");

    service.ScriptReply("flickr.photos.getInfo", "photo_id", "7", "scripted for 7");
    EXPECT_EQ(Rest(service, "method=flickr.photos.getInfo&photo%5Fid=7"), "scripted for 7");
    EXPECT_EQ(Rest(service, "method=flickr.photos.getInfo&photo%5Fid=8"), "from handler");

    // Although scripted later, the reply for the whole method takes only id 8 from the handler; id
    // 7 keeps its own, since the narrower script wins whatever the order.
    service.ScriptReply("flickr.photos.getInfo", "scripted for all");
    EXPECT_EQ(Rest(service, "method=flickr.photos.getInfo&photo%5Fid=8"), "scripted for all");
    EXPECT_EQ(Rest(service, "method=flickr.photos.getInfo&photo%5Fid=7"), "scripted for 7");
    EXPECT_EQ(handled, (std::vector<std::string>{"1", "8"}));

    // %3C arrives as < and has to be escaped again to keep the XML well formed. The refusal comes
    // with a succeeding status, or HttpSend would throw.
    EXPECT_EQ(Rest(service, "method=no.such%3Cmethod"),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n"
              "\t<err code=\"112\" msg=\"Method &quot;no.such&lt;method&quot; not found\" />\n</rsp>\n");
    EXPECT_EQ(service.Requests().size(), 6u);
}

TEST(StandIn, FaultHitsOnlyTheChosenCallOfItsMethodOrPath)
{
    StandInService service;
    service.ScriptReply("m.one", "one");
    service.ScriptReply("m.two", "two");
    service.ServeGet("/page", StandInReply::Html("page"));
    // Calls are counted from 1 and for each method apart, so the m.two call in between does not
    // use up the second call of m.one.
    service.InjectFault("m.one", 2, StandInFault::HttpStatus(503));
    service.InjectFault("/page", 1, StandInFault::HttpStatus(418));

    EXPECT_EQ(Rest(service, "method=m.one"), "one");
    EXPECT_EQ(Rest(service, "method=m.two"), "two");
    EXPECT_THROW(Rest(service, "method=m.one"), net::HttpError);
    EXPECT_EQ(Rest(service, "method=m.one"), "one");

    // BaseUrl ends in a slash, so this asks for /page. Its first GET meets the fault, the next one
    // gets the page.
    EXPECT_THROW(net::HttpGet(service.BaseUrl() + "page", "ua"), net::HttpError);
    EXPECT_EQ(net::HttpGet(service.BaseUrl() + "page", "ua"), "page");
    EXPECT_THROW(net::HttpGet(service.BaseUrl() + "other", "ua"), net::HttpError);
}

TEST(StandIn, FaultsAnswerAsTheServiceDoesWhenItRefusesOrIsBusy)
{
    StandInService service;
    service.ScriptReply("m.one", "one");
    httplib::Client http("127.0.0.1", service.Port());
    const std::string target = "/services/rest/?method=m.one&oauth_token=72157-abc";
    // Verb, address and parameters are joined by plain & signs after each is percent-encoded, so
    // the & and = between parameters appear as %26 and %3D. The port belongs to the address, and
    // the service picks it, so the string is built at run time.
    const std::string baseString = "GET&http%3A%2F%2F127.0.0.1%3A" + std::to_string(service.Port()) +
                                   "%2Fservices%2Frest%2F&method%3Dm.one%26oauth_token%3D72157-abc";
    struct Case {
        StandInFault Fault;
        int Status;
        std::string RetryAfter; // "": no such header
        std::string Body;
    } cases[] = {
        {StandInFault::Unavailable(), 200, "", StandInService::FailReply(105, "Service currently unavailable")},
        {StandInFault::InvalidToken(), 200, "", StandInService::FailReply(98, "Invalid auth token")},
        {StandInFault::NoReadPermission(), 200, "",
         StandInService::FailReply(99, "Insufficient permissions. Method requires read privileges; none granted.")},
        {StandInFault::HttpStatus(429, "7"), 429, "7", "Fault 429"},
        {StandInFault::HttpStatus(503, "Fri, 31 Dec 1999 23:59:59 GMT"), 503, "Fri, 31 Dec 1999 23:59:59 GMT",
         "Fault 503"},
        {StandInFault::HttpStatus(503), 503, "", "Fault 503"},
        {StandInFault::OAuthProblem("token_rejected"), 401, "", "oauth_problem=token_rejected"},
        {StandInFault::OAuthProblem("timestamp_refused"), 401, "", "oauth_problem=timestamp_refused"},
        // The base string the service computed comes along, token and all.
        {StandInFault::OAuthProblem("signature_invalid"), 401, "",
         "oauth_problem=signature_invalid&debug_sbs=" + baseString},
    };
    int call = 0;
    // Case n is tied to call n, so the second loop must send one request per case in the same
    // order. An extra call would shift every later answer.
    for (const Case& c : cases)
        service.InjectFault("m.one", ++call, c.Fault);
    for (const Case& c : cases) {
        const auto reply = http.Get(target, {{"Accept-Encoding", "identity"}});
        // The result is empty when the request itself failed, and the lines below dereference it.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.Status) << c.Body;
        // httplib gives an empty string for a header that is not there, which is how the cases
        // write it.
        EXPECT_EQ(reply->get_header_value("Retry-After"), c.RetryAfter) << c.Body;
        EXPECT_EQ(reply->body, c.Body);
    }
    EXPECT_EQ(http.Get(target)->body, "one");
}

// Unpacks a gzip member; the number of bytes it gives, or -1 when it is not whole and sound.
int64_t Gunzip(const std::string& packed, std::string* unpacked = nullptr)
{
    // Zeroed fields make zlib use its own allocator; inflateInit2 reads them.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib demand a gzip header and check the trailer's
    // checksum and length.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return -1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    // One buffer of 1 MiB is used again for each round, so gigabytes can be counted without being
    // held, unless the caller asks for the bytes.
    std::vector<char> buffer(1 << 20);
    int64_t count = 0;
    int result = Z_OK;
    // Ends at the end of the stream or at any error. Cut-off input ends it too: with nothing left
    // to read, inflate makes no progress and returns Z_BUF_ERROR.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = buffer.size() - stream.avail_out;
        count += static_cast<int64_t>(produced);
        if (unpacked)
            unpacked->append(buffer.data(), produced);
    }
    // Bytes left over after the member count as a failure as well.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? count : -1;
}

TEST(StandIn, RepliesGzipEncodedWhenAskedAndRecordsTheAsking)
{
    StandInService service;
    const std::string body = standin::StandInService::FailReply(1, "Photo \"1\" not found (invalid ID)");
    service.ScriptReply("m.one", body);
    httplib::Client http("127.0.0.1", service.Port());
    // Otherwise the client would unpack the body itself and the packed bytes could not be checked.
    http.set_decompress(false);
    for (const char* accepted : {"gzip, deflate", "identity"}) {
        const auto reply = http.Get("/services/rest/?method=m.one", {{"Accept-Encoding", accepted}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(service.Requests().back().AcceptEncoding, accepted);
        if (std::string_view(accepted).starts_with("gzip")) {
            EXPECT_EQ(reply->get_header_value("Content-Encoding"), "gzip");
            std::string unpacked;
            EXPECT_EQ(Gunzip(reply->body, &unpacked), static_cast<int64_t>(body.size()));
            EXPECT_EQ(unpacked, body);
        } else {
            EXPECT_FALSE(reply->has_header("Content-Encoding")) << accepted;
            EXPECT_EQ(reply->body, body);
        }
    }
}

TEST(StandIn, GzipBombIsSmallAndUnpacksToGigabytes)
{
    StandInService service;
    // This is 3,221,237,817: too large for a signed 32-bit count but below 2^32, so the trailer's
    // length field holds it unreduced.
    const uint64_t unpacked = (uint64_t{3} << 30) + 12345; // its size modulo 2^32 in the trailer, too
    service.InjectFault("m.big", 1, StandInFault::GzipBomb(unpacked));
    httplib::Client http("127.0.0.1", service.Port());
    http.set_decompress(false);
    // The bomb comes gzip encoded even though the client asks for identity.
    const auto reply = http.Get("/services/rest/?method=m.big", {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get_header_value("Content-Encoding"), "gzip");
    // The limit is about 6.4 million bytes.
    EXPECT_LT(reply->body.size(), unpacked / 500);
    EXPECT_EQ(Gunzip(reply->body), static_cast<int64_t>(unpacked));
}

TEST(StandIn, StoppingCutsADelayedReplyShort)
{
    // Held by pointer so that the test can destroy the service while a reply is still pending.
    auto service = std::make_unique<StandInService>();
    service->ScriptReply("m.slow", "late");
    service->InjectFault("m.slow", 1, StandInFault::Delay(60000));
    const std::string url = service->BaseUrl() + "services/rest/?method=m.slow";
    // The address is copied into the lambda, because the service is destroyed while this thread is
    // still waiting on it.
    auto pending = std::async(std::launch::async, [url] { return net::HttpSend(url, net::HttpVerb::Post); });
    // The service must have the request before it is stopped, or the call could fail to connect
    // and no delay would be cut short.
    while (service->Requests().empty())
        std::this_thread::yield();

    const auto start = std::chrono::steady_clock::now();
    service.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Cut short, the reply still goes out whole.
    EXPECT_EQ(pending.get(), "late");
}

TEST(StandIn, CommandLineIsReadWholeOrRefused)
{
    using standin::StandInOptions;
    using Args = std::vector<std::string>;
    // What the long command line below should give. Replies of both kinds share one list in the
    // order given, a repeated method keeps both entries, and a reply without an id leaves name and
    // value empty.
    StandInOptions full;
    full.Port = 8080;
    full.Demo = true;
    full.Replies = {{"m.a", "", "", "a.xml"}, {"m.b", "photo_id", "7", "b.xml"}, {"m.a", "", "", "c.xml"}};
    full.Gets = {{"/page", "p.html"}};
    full.ReportFolder = "/tmp/demo pictures";
    StandInOptions lastPort;
    lastPort.Port = 65535;
    // No value means refused. Port 65535 is the last one taken, and an option short of its values
    // spoils the whole line, even after a valid --demo.
    const std::pair<Args, std::optional<StandInOptions>> cases[] = {
        {{}, StandInOptions{}},
        {{"--reply", "m.a", "a.xml", "--demo", "--get", "/page", "p.html", "--reply-for", "m.b", "photo_id", "7",
          "b.xml", "--port", "8080", "--reply", "m.a", "c.xml", "--report-folder", "/tmp/demo pictures"},
         full},
        {{"--port", "65535"}, lastPort},
        {{"--port", "65536"}, std::nullopt},
        {{"--port", "-1"}, std::nullopt},
        {{"--port", ""}, std::nullopt},
        {{"--port"}, std::nullopt},
        {{"--demo", "--report-folder"}, std::nullopt},
        {{"--reply-for", "m.b", "photo_id", "7"}, std::nullopt},
        {{"--demo", "--verbose"}, std::nullopt},
    };
    for (const auto& [args, expected] : cases) {
        const auto read = standin::ReadCommandLine(args);
        EXPECT_EQ(read, expected) << ::testing::PrintToString(args);
    }
}

TEST(StandIn, ProgramServesReplyFilesAndPrintsItsPort)
{
    // The process id keeps test programs running at the same time from sharing a file.
    const std::filesystem::path reply =
        std::filesystem::temp_directory_path() / ("standin-reply-" + std::to_string(getpid()) + ".xml");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(reply, std::ios::binary) << "<rsp stat=\"ok\">from file</rsp>";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's writing end, where the port is read from.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string file = reply.string();
    const char* argv[] = {
        QUILLMARK_STANDIN_PROGRAM, "--reply-for", "flickr.photos.getInfo", "photo_id", "42", file.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, a child that exits without printing would leave fscanf
    // waiting for ever.
    close(out[1]);

    FILE* printed = fdopen(out[0], "r");
    // Stays 0 when no number is read. The call is then skipped, but the child is still stopped and
    // waited for below.
    int port = 0;
    EXPECT_EQ(fscanf(printed, "%d", &port), 1);
    fclose(printed);
    if (port > 0) {
        const std::string url =
            "http://127.0.0.1:" + std::to_string(port) + "/services/rest/?method=flickr.photos.getInfo&photo_id=42";
        EXPECT_EQ(net::HttpSend(url, net::HttpVerb::Post), "<rsp stat=\"ok\">from file</rsp>");
    }

    // The program has to catch the signal and exit with 0; being killed by it would make WIFEXITED
    // false.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::filesystem::remove(reply);
}

} // namespace
