#pragma once
// What the stand-in service receives and answers.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FormFields.h"

namespace standin {

// The parameters of a query, decoded ("+" as a blank, %XX as its byte), in the order sent.
struct StandInParams {
    base::FieldList List;

    // The value of the first parameter with that name; "" when there is none.
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const;
};

// Splits a raw query (the text after "?") at "&" and each piece at its first "=".
StandInParams ParseQuery(std::string_view query);

// One request as it arrived.
struct StandInRequest {
    std::string Verb;     // "POST", "GET"...
    std::string Version;  // "HTTP/1.0", "HTTP/1.1"
    std::string Target;   // the raw request target: path and query, still percent-encoded
    std::string Path;     // the target before "?"
    std::string Query;    // the raw text after "?"; "" without one
    StandInParams Params; // Query decoded
    std::string Body;
    std::string UserAgent;      // "" when none was sent
    std::string Host;           // the Host header, e.g. "127.0.0.1:40123"
    std::string AcceptEncoding; // the Accept-Encoding header; "" when none was sent
};

struct StandInReply {
    // Not explicit, so a handler can simply return the body text.
    StandInReply(std::string body = "") : Body(std::move(body)) {}
    StandInReply(const char* body) : Body(body) {}

    int Status = 200;
    std::string ContentType = "text/xml; charset=utf-8";
    std::string Location;   // sent as the Location header when not empty
    std::string RetryAfter; // sent as the Retry-After header when not empty
    std::string Body;

    static StandInReply Redirect(std::string location, int status = 302);
    static StandInReply Html(std::string body);
    // A small HTML page of the given status: the title as heading, then content (HTML).
    static StandInReply Page(int status, const std::string& title, const std::string& content);
    // The file's bytes as the body; raises std::runtime_error when it cannot be read.
    static StandInReply FromFile(const std::string& path);
};

// Answers a request: registered per REST method or per GET path.
using StandInHandler = std::function<StandInReply(const StandInRequest&)>;

// A fault put on one chosen request in place of its normal answer.
struct StandInFault {
    enum Kind {
        AnswerStatus,       // answers Status with a short text body, and Retry-After when given
        AnswerFailure,      // answers 200 with the service's "fail" reply of Code and Message
        AnswerOAuthProblem, // answers 401 with the OAuth problem Problem, as the OAuth endpoints do
        AnswerRedirect,     // answers Status (3xx) with Location
        CloseBeforeReply,   // closes the connection before anything of the reply is sent
        CloseMidReply,      // sends the headers and half of the normal body, then closes
        CloseAfterAnswer,   // answers the call as normal (its effect takes place), then closes unsent
        DelayReply,         // waits DelayMs, then answers normally
        TrickleReply,       // sends the normal reply two bytes at a time, one pair every DelayMs
        OversizedReply,     // answers normally, the body padded with blanks to Bytes
        GzipBombReply,      // answers a small gzip-encoded body that unpacks to Bytes blanks, asked for or not
    };
    Kind What = AnswerStatus;
    int Status = 500;
    std::string RetryAfter{};
    int Code = 0;
    std::string Message{};
    std::string Problem{};
    std::string Location{};
    unsigned DelayMs = 0;
    size_t Bytes = 0;

    // retryAfter: the Retry-After header's text (seconds or an HTTP date); "" sends none.
    static StandInFault HttpStatus(int status, std::string retryAfter = "");
    static StandInFault ServiceFailure(int code, std::string message);
    // The service's error 105, "Service currently unavailable".
    static StandInFault Unavailable();
    // The service's error 98: the call's token is not (or no longer) one it issued.
    static StandInFault InvalidToken();
    // The service's error 99: the token does not grant read permission.
    static StandInFault NoReadPermission();
    // problem: an OAuth problem's name, e.g. "token_rejected" or "timestamp_refused".
    static StandInFault OAuthProblem(std::string problem);
    static StandInFault RedirectTo(std::string location, int status = 302);
    static StandInFault CloseBefore();
    static StandInFault CloseMiddle();
    // A reply lost after the call took effect: a write went through, its answer never arrives.
    static StandInFault LoseReply();
    static StandInFault Delay(unsigned milliseconds);
    static StandInFault Trickle(unsigned millisecondsPerPair);
    static StandInFault Oversized(size_t bytes);
    static StandInFault GzipBomb(size_t unpackedBytes);
};

// Text made safe for XML content and attribute values.
std::string EscapeXml(const std::string& text);

} // namespace standin
