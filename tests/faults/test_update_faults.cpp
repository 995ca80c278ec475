// The update check against every fault of the version endpoint, on the real window: a failed
// request reaches the general error box; whatever the reply, Start stays the groups' to enable.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FaultSupport.h"
#include "tests/support/PlainTextReply.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/Replies.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string VersionPath = "/flickr/version.php";
const std::string UpdatePage = "http://example.org/flickr";
const std::string UpdateMessage = "Program updates available at " + UpdatePage;

class UpdateCheckFaults : public testing::Test {
protected:
    struct Result {
        std::vector<std::string> Errors; // the general error handler's boxes
        std::vector<std::string> Messages;
        bool StartEnabled = false;
    };

    // The timer's handler on a fresh window whose version endpoint lives at baseUrl.
    Result CheckAt(const std::string& baseUrl)
    {
        base::Settings settings;
        settings.UpdateCheckUrl = baseUrl + "flickr/version.php?software=Quillmark";
        settings.UpdatePageUrl = UpdatePage;
        RecordedMessageBoxes boxes;
        // The start-up step runs over a faulty group file, which keeps Start disabled.
        m_temp.Write("GroupInfo.txt", "[]\r\nAWARD\r\n\r\n1\r\n1\r\n1\r\n");
        const auto form = StartedWindow(settings, m_temp.Folder());
        boxes.Messages.clear();
        Result result;
        form->checkForUpdate();
        WaitForWork(*form);
        for (const std::string& error : boxes.Errors)
            EXPECT_EQ(error.find("software="), std::string::npos) << error;
        result.Errors = boxes.Errors;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        result.Messages = boxes.Messages;
        result.StartEnabled = Control<QPushButton>(*form, "startButton")->isEnabled();
        return result;
    }

    enum Kind { Refused, Fault, Body };
    struct Case {
        const char* Name;
        Kind How;
        standin::StandInFault Injected;
        std::string Reply;
        size_t Requests;
        bool Fails; // the request fails: one error box
        bool Announced;
    };

    void Expect(const Case& c)
    {
        SCOPED_TRACE(c.Name);
        std::optional<faults::ShortLimits> limits;
        if (c.Injected.What == standin::StandInFault::DelayReply ||
            c.Injected.What == standin::StandInFault::TrickleReply ||
            c.Injected.What == standin::StandInFault::OversizedReply)
            limits.emplace();
        standin::StandInService service;
        service.ServeGet(VersionPath, PlainText("1.4.6\r\n"));
        service.ServeGet("/flickr/current.php", PlainText("1.4.6\r\n"));
        if (c.How == Fault)
            service.InjectFault(VersionPath, 1, c.Injected);
        if (c.How == Body || !c.Reply.empty())
            service.ServeGet(VersionPath, PlainText(c.Reply));

        const Result result = CheckAt(c.How == Refused ? faults::RefusingBaseUrl() : service.BaseUrl());

        EXPECT_EQ(service.Requests().size(), c.Requests);
        EXPECT_EQ(result.Errors.size(), c.Fails ? 1u : 0u);
        EXPECT_EQ(result.Messages, c.Announced ? std::vector<std::string>{UpdateMessage} : std::vector<std::string>{});
        // Nothing looks ready that is not: no group, no Start, however the check ends.
        EXPECT_FALSE(result.StartEnabled);
    }

    TempFolder m_temp;
};

TEST_F(UpdateCheckFaults, EveryFaultOfTheVersionEndpoint)
{
    const std::string xmlPage = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n"
                                "\t<err code=\"201\" msg=\"Service currently unavailable\" />\n</rsp>\n";
    const Case cases[] = {
        {"refused", Refused, {}, "", 0, true, false},
        {"closed before the reply", Fault, standin::StandInFault::CloseBefore(), "", 1, true, false},
        {"closed mid-reply", Fault, standin::StandInFault::CloseMiddle(), "", 1, true, false},
        {"status 500", Fault, standin::StandInFault::HttpStatus(500), "", 1, true, false},
        // Followed, to an address that names the program's own version.
        {"redirect 302", Fault, standin::StandInFault::RedirectTo("/flickr/current.php"), "", 2, false, false},
        {"stall", Fault, standin::StandInFault::Delay(faults::ShortLimits::StallMs), "", 1, true, false},
        // Two bytes now and then held the window, and Start with it, without end; the version text
        // here is followed by enough lines to outlast the overall limit.
        {"trickle", Fault, standin::StandInFault::Trickle(faults::ShortLimits::TrickleMs),
         "1.4.6\r\n" + std::string(200, '-') + "\r\n", 1, true, false},
        {"oversized", Fault, standin::StandInFault::Oversized(faults::ShortLimits::OversizedBytes), "", 1, true, false},
        // A reply that is not a version text differs from the own version.
        {"truncated XML", Body, {}, faults::FirstHalf(xmlPage), 1, false, true},
        {"not XML", Body, {}, OwnReply("photos.getInfo-nonxml-json.xml"), 1, false, true},
        {"empty body", Body, {}, "", 1, false, false},
    };
    for (const auto& c : cases)
        Expect(c);
}

class RecordedUpdateFaults : public UpdateCheckFaults {};

TEST_F(RecordedUpdateFaults, ARealReplyThatIsNotXmlAnnouncesAnUpdate)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "The recorded replies are not at " << RecordedReplies;
    Expect({"not XML", Body, {}, ReadReply(RecordedReplies / "photos.getInfo-nonxml-json.xml"), 1, false, true});
}

} // namespace
