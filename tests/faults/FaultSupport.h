#pragma once
// What the fault tests share: a stand-in service that can go away in the middle of a run (so its
// port refuses connections), short HTTP time-outs, a recorded non-XML reply, and the rows of a
// written report in a form a table of cases can state.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flickr/rfNetHlp.h"
#include "support/WholeFile.h"
#include "tools/StandInService.h"

namespace faults {

// A real reply of the service that is not XML at all; nullopt when the recordings are absent.
inline std::optional<std::string> RecordedNonXmlReply()
{
    const std::filesystem::path file = std::filesystem::path(QUILLMARK_FIXTURES) / "photos.getInfo-nonxml-json.xml";
    if (!std::filesystem::exists(file))
        return std::nullopt;
    return ReadWholeFile(file);
}

// The first half of a reply, as a sender that stopped half-way would leave it.
inline std::string FirstHalf(const std::string& reply)
{
    return reply.substr(0, reply.size() / 2);
}

// A stalled reply must end as a failed attempt within about a second, not after the defaults.
// Only the stall cases set it, so a busy machine cannot fail the others.
class TShortTimeouts {
public:
    TShortTimeouts() : Previous(flickr::HttpTimeouts()) { flickr::SetHttpTimeouts({2, 1}); }
    ~TShortTimeouts() { flickr::SetHttpTimeouts(Previous); }
    TShortTimeouts(const TShortTimeouts&) = delete;
    TShortTimeouts& operator=(const TShortTimeouts&) = delete;

    // Longer than the stall limit with curl's one-second granularity.
    static constexpr unsigned StallMs = 5000;

private:
    flickr::THttpTimeouts Previous;
};

// The stand-in service, until GoDown: from then on nothing listens on its port, so every
// connection is refused. The requests it received stay readable.
class TOutageService {
public:
    TOutageService() : Service(std::make_unique<standin::StandInService>()), Url(Service->BaseUrl()) {}

    standin::StandInService& operator*() { return *Service; }
    standin::StandInService* operator->() { return Service.get(); }
    bool Up() const { return Service != nullptr; }
    const std::string& BaseUrl() const { return Url; }

    void GoDown()
    {
        Archived = Requests();
        Service.reset();
    }

    std::vector<standin::StandInRequest> Requests() const
    {
        if (!Service)
            return Archived;
        std::vector<standin::StandInRequest> all = Archived;
        for (auto& request : Service->Requests())
            all.push_back(request);
        return all;
    }

private:
    std::unique_ptr<standin::StandInService> Service;
    std::string Url;
    std::vector<standin::StandInRequest> Archived;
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
        const std::string title = between(block, 0, "          <br>", "</a>");
        std::string text = (title.empty() ? "-" : title) + " " +
                           (between(block, 0, "<a href=\"", "\"").empty() ? "-" : "L") + " " +
                           (between(block, 0, "border: 0px solid;\" alt=\"\" src=\"", "\"").empty() ? "-" : "P");
        for (size_t icon = block.find("<img alt=\"\" src=\""); icon != std::string::npos;
             icon = block.find("<img alt=\"\" src=\"", icon + 1))
            text += " " + between(block, icon, "src=\"", ".gif\"");
        rows.push_back(text);
        row = next;
    }
    return rows;
}

} // namespace faults
