#pragma once
// A stand-in reply in plain text, as the version endpoint answers.
#include <string>

#include "standin/StandInTypes.h"

inline standin::StandInReply PlainText(const std::string& body)
{
    standin::StandInReply reply(body);
    reply.ContentType = "text/plain";
    return reply;
}
