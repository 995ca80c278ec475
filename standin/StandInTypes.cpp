#include "standin/StandInTypes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Decode(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            result += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            result += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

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
    StandInParams params;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        const size_t equals = piece.find('=');
        if (!piece.empty())
            params.List.emplace_back(Decode(piece.substr(0, equals)),
                                     equals == piece.npos ? "" : Decode(piece.substr(equals + 1)));
        query = end == query.npos ? std::string_view() : query.substr(end + 1);
    }
    return params;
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

StandInReply StandInReply::FromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot read the reply file " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return StandInReply(bytes.str());
}

StandInFault StandInFault::HttpStatus(int status)
{
    StandInFault fault;
    fault.Status = status;
    return fault;
}

StandInFault StandInFault::RedirectTo(std::string location, int status)
{
    StandInFault fault;
    fault.What = AnswerRedirect;
    fault.Status = status;
    fault.Location = std::move(location);
    return fault;
}

StandInFault StandInFault::CloseBefore()
{
    StandInFault fault;
    fault.What = CloseBeforeReply;
    return fault;
}

StandInFault StandInFault::CloseMiddle()
{
    StandInFault fault;
    fault.What = CloseMidReply;
    return fault;
}

StandInFault StandInFault::Delay(unsigned milliseconds)
{
    StandInFault fault;
    fault.What = DelayReply;
    fault.DelayMs = milliseconds;
    return fault;
}

StandInFault StandInFault::Trickle(unsigned millisecondsPerPair)
{
    StandInFault fault;
    fault.What = TrickleReply;
    fault.DelayMs = millisecondsPerPair;
    return fault;
}

StandInFault StandInFault::Oversized(size_t bytes)
{
    StandInFault fault;
    fault.What = OversizedReply;
    fault.Bytes = bytes;
    return fault;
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
