#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/QtText.h"
#include "base/Errors.h"
#include "flickr/FlickrReply.h"
#include "tests/support/RecordedMessageBoxes.h"

namespace {

// An error that escapes a handler the application's event loop runs, and one a handler reports
// through RunHandler, both reach the error box the same way.
TEST(ErrorHandler, ErrorsOfHandlersAreShownAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<app::Application*>(QCoreApplication::instance()), nullptr);
    using Runner = std::function<void(const std::function<void()>&)>;
    const Runner asTimer = [](const std::function<void()>& action) {
        QTimer::singleShot(0, QCoreApplication::instance(), action);
        QCoreApplication::processEvents();
    };
    const Runner throughRunHandler = [](const std::function<void()>& action) { app::RunHandler(action); };
    for (const Runner& run : {asTimer, throughRunHandler}) {
        RecordedMessageBoxes boxes;
        run([] { throw base::FileError("Cannot write file \"x\". No space left on device"); });
        run([] { throw std::runtime_error("Bad reply"); });
        run([] { throw 42; });
        bool ranAfterwards = false;
        run([&] { ranAfterwards = true; });

        EXPECT_EQ(boxes.Errors, (std::vector<std::string>{"Cannot write file \"x\". No space left on device.",
                                                          "Bad reply.", "An unknown error occurred."}));
        EXPECT_TRUE(boxes.Messages.empty());
        EXPECT_TRUE(ranAfterwards);
    }
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt)
{
    const struct {
        const char* Message;
        const char* Shown;
    } cases[] = {
        {"Boom", "Boom."},
        {"Done.", "Done."},
        {"Error 404", "Error 404."},
        {"What?", "What?."},          // "?" sorts after "."
        {"Stop!", "Stop!"},           // "!" sorts before "."
        {"file \"x\"", "file \"x\""}, // so does a double quote
        {"a-", "a-"},                 // "-" sorts just before "."
        {"a/", "a/."},                // "/" just after
        {"line\r\n", "line\r\n"},
        {"caff\xc3\xa8", "caff\xc3\xa8."}, // bytes above 127 sort after "."
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::Application::ErrorBoxText(c.Message), c.Shown) << c.Message;
}

// The window and the error box show the service's words as it wrote them, although the client
// keeps its reply texts in Windows-1252; the program's own texts are UTF-8 and stay so.
TEST(ShownText, ServiceTextsReadAsTheServiceWroteThem)
{
    const std::string serviceText =
        flickr::FlickrReply("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n\t<err code=\"1\" "
                            "msg=\"Photo &quot;7&quot; introuvable : caf\xC3\xA9 \xE2\x82\xAC"
                            "5 l\xE2\x80\x99\xC5\x93uvre\" />\n</rsp>\n")
            .ErrorMessage();
    const struct {
        std::string Text;
        QString Shown;
    } cases[] = {
        {"Flickr call error in TPhotos:\n1 - " + serviceText,
         QString::fromUtf8("Flickr call error in TPhotos:\n1 - Photo \"7\" introuvable : caf\xC3\xA9 \xE2\x82\xAC"
                           "5 "
                           "l\xE2\x80\x99\xC5\x93uvre")},
        {"caff\xC3\xA8\r\nnext", QString::fromUtf8("caff\xC3\xA8\nnext")},
        {"raw \xC3\xA9 and flattened \xE9", QString::fromUtf8("raw \xC3\xA9 and flattened \xC3\xA9")},
        {"unused byte \x81", QString::fromUtf8("unused byte \xEF\xBF\xBD")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ToQt(c.Text).toStdString(), c.Shown.toStdString()) << c.Text;
}

} // namespace
