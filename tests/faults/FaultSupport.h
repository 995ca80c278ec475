#pragma once
// What the fault tests share: a stand-in service that can go away in the middle of a run (so its
// port refuses connections), short HTTP time-outs, and the rows of a written report in a form a
// table of cases can state.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "net/Http.h"
#include "standin/StandInService.h"

namespace faults {

// The first half of a reply, as a sender that stopped half-way would leave it.
inline std::string FirstHalf(const std::string& reply)
{
    return reply.substr(0, reply.size() / 2);
}

// A stalled, trickling or oversized reply must end as a failed attempt within a second or two,
// not after the defaults. Only those cases set it, so a busy machine cannot fail the others.
class ShortLimits {
public:
    // Longer than the stall limit with curl's one-second granularity.
    static constexpr unsigned StallMs = 5000;
    // Two bytes every 100 ms: fast enough for the stall limit, far too slow for the whole reply.
    static constexpr unsigned TrickleMs = 100;
    static constexpr size_t MaxReplyBytes = size_t{1} << 20;
    static constexpr size_t OversizedBytes = 2 * MaxReplyBytes;

private:
    base::SeamOverride<net::HttpTimeouts> m_limits{net::HttpTimeoutsSeam(), {2, 1, 2, MaxReplyBytes}};
};

// The stand-in service, until GoDown: from then on nothing listens on its port, so every
// connection is refused. The requests it received stay readable.
class OutageService {
public:
    OutageService() : m_service(std::make_unique<standin::StandInService>()), m_url(m_service->BaseUrl()) {}

    standin::StandInService& operator*() { return *m_service; }
    standin::StandInService* operator->() { return m_service.get(); }
    bool Up() const { return m_service != nullptr; }
    const std::string& BaseUrl() const { return m_url; }

    void GoDown()
    {
        m_archived = Requests();
        m_service.reset();
    }

    std::vector<standin::StandInRequest> Requests() const
    {
        if (!m_service)
            return m_archived;
        std::vector<standin::StandInRequest> all = m_archived;
        for (auto& request : m_service->Requests())
            all.push_back(request);
        return all;
    }

private:
    std::unique_ptr<standin::StandInService> m_service;
    std::string m_url;
    std::vector<standin::StandInRequest> m_archived;
};

// An address on 127.0.0.1 where nothing listens: a port that was just given up.
inline std::string RefusingBaseUrl()
{
    return standin::StandInService().BaseUrl();
}

// One report row as "<title> <L|-> <P|-> <icons>": the title ("-" when empty), whether the
// photo page link and the picture address are there, and the icons of its group lines.
inline std::vector<std::string> ReportRows(const std::string& page)
{
    const auto between = [](const std::string& text, size_t from, const std::string& open,
                            const std::string& close) -> std::string {
        const size_t start = text.find(open, from);
        if (start == std::string::npos)
            return {};
        const size_t end = text.find(close, start + open.size());
        return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
    };
    std::vector<std::string> rows;
    for (size_t row = page.find("    <tr>"); row != std::string::npos;) {
        const size_t next = page.find("    <tr>", row + 1);
        const std::string block = page.substr(row, next == std::string::npos ? std::string::npos : next - row);
        std::string title = between(block, 0, "          <br>", "\r\n");
        if (title.ends_with("</a>"))
            title.resize(title.size() - 4);
        std::string text =
            (title.empty() ? "-" : title) + " " + (between(block, 0, "<a href=\"", "\"").empty() ? "-" : "L") + " " +
            (between(block, 0, "border: 0px solid;\" alt=\"\" loading=\"lazy\" src=\"", "\"").empty() ? "-" : "P");
        for (size_t icon = block.find("<img alt=\"\" src=\""); icon != std::string::npos;
             icon = block.find("<img alt=\"\" src=\"", icon + 1))
            text += " " + between(block, icon, "src=\"", ".gif\"");
        rows.push_back(text);
        row = next;
    }
    return rows;
}

} // namespace faults
