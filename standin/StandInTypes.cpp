#include "standin/StandInTypes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/FormFields.h"

namespace standin {

std::string StandInParams::Value(std::string_view name) const
{
    for (const auto& [key, value] : List)
        if (key == name)
            return value;
    return "";
}

bool StandInParams::Has(std::string_view name) const
{
    for (const auto& entry : List)
        if (entry.first == name)
            return true;
    return false;
}

StandInParams ParseQuery(std::string_view query)
{
    return {base::DecodeFormFields(query)};
}

StandInReply StandInReply::Redirect(std::string location, int status)
{
    StandInReply reply("Moved");
    reply.Status = status;
    reply.ContentType = "text/plain";
    reply.Location = std::move(location);
    return reply;
}

StandInReply StandInReply::Html(std::string body)
{
    StandInReply reply(std::move(body));
    reply.ContentType = "text/html; charset=utf-8";
    return reply;
}

StandInReply StandInReply::Page(int status, const std::string& title, const std::string& content)
{
    StandInReply reply = Html("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                              "</title></head>\n<body>\n<h1>" + title + "</h1>\n" + content + "</body></html>\n");
    reply.Status = status;
    return reply;
}

StandInReply StandInReply::FromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot read the reply file " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return StandInReply(bytes.str());
}

StandInFault StandInFault::HttpStatus(int status, std::string retryAfter)
{
    return {.What = AnswerStatus, .Status = status, .RetryAfter = std::move(retryAfter)};
}

StandInFault StandInFault::ServiceFailure(int code, std::string message)
{
    return {.What = AnswerFailure, .Code = code, .Message = std::move(message)};
}

StandInFault StandInFault::Unavailable()
{
    return ServiceFailure(105, "Service currently unavailable");
}

StandInFault StandInFault::InvalidToken()
{
    return ServiceFailure(98, "Invalid auth token");
}

StandInFault StandInFault::NoReadPermission()
{
    return ServiceFailure(99, "Insufficient permissions. Method requires read privileges; none granted.");
}

StandInFault StandInFault::OAuthProblem(std::string problem)
{
    return {.What = AnswerOAuthProblem, .Problem = std::move(problem)};
}

StandInFault StandInFault::RedirectTo(std::string location, int status)
{
    return {.What = AnswerRedirect, .Status = status, .Location = std::move(location)};
}

StandInFault StandInFault::CloseBefore()
{
    return {.What = CloseBeforeReply};
}

StandInFault StandInFault::LoseReply()
{
    return {.What = CloseAfterAnswer};
}

StandInFault StandInFault::CloseMiddle()
{
    return {.What = CloseMidReply};
}

StandInFault StandInFault::Delay(unsigned milliseconds)
{
    return {.What = DelayReply, .DelayMs = milliseconds};
}

StandInFault StandInFault::Trickle(unsigned millisecondsPerPair)
{
    return {.What = TrickleReply, .DelayMs = millisecondsPerPair};
}

StandInFault StandInFault::Oversized(size_t bytes)
{
    return {.What = OversizedReply, .Bytes = bytes};
}

StandInFault StandInFault::GzipBomb(size_t unpackedBytes)
{
    return {.What = GzipBombReply, .Bytes = unpackedBytes};
}

std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace standin
