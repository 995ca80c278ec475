#pragma once
#include <string>
#include <string_view>

#include "net/XmlElement.h"

namespace flickr {

// A reply of the service read once: the status and error of its rsp element and its payload,
// the first element inside rsp. Never fails: a body that is no such reply has no status.
class FlickrReply {
public:
    // How much of the payload is read: its tag only (what a reply check needs, however large the
    // reply), or what it holds too, with references resolved or as the reply wrote them (for
    // texts copied into the report byte for byte). The payload's own attributes are resolved.
    enum class Reading { Tag, Resolved, AsWritten };

    // The body is read up to its first NUL.
    explicit FlickrReply(std::string_view body, Reading reading = Reading::Tag);

    // The stat of a document whose first element is rsp: exactly "ok" or "fail".
    bool IsOk() const { return m_status == "ok"; }
    bool IsFail() const { return m_status == "fail"; }
    // The code and msg of the err payload, as the service's messages are shown; empty when missing.
    const std::string& ErrorCode() const { return m_errorCode; }
    const std::string& ErrorMessage() const { return m_errorMessage; }
    // Empty, with no name, when rsp holds no element.
    const net::XmlElement& Payload() const { return m_payload; }
    // Whether the document's last markup, blanks aside, is rsp's end tag: the reply was not cut.
    bool EndsWithRspEnd() const { return m_endsWithRspEnd; }
    // Whether the reply is whole and the answer asked for: "ok", with a payload named element.
    bool IsWholeOk(std::string_view element) const { return IsOk() && m_payload.Name == element && m_endsWithRspEnd; }

    // A value of the reply as messages show it: in Windows-1252 when the reply is UTF-8, tab and
    // line ends as blanks; an element's text also trimmed, each run of blanks made one.
    std::string AttributeText(const net::XmlElement& element, std::string_view name) const;
    std::string ElementText(const net::XmlElement& element) const;

private:
    std::string Shown(std::string value) const;

    std::string m_status;
    std::string m_errorCode;
    std::string m_errorMessage;
    net::XmlElement m_payload;
    bool m_endsWithRspEnd = false;
    bool m_utf8 = false;
};

} // namespace flickr
