#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "rtl/Exceptions.h"

namespace {

// Routes the error boxes of the program's application object into a list for one test.
class ErrorHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Application = qobject_cast<app::TApplication*>(QCoreApplication::instance());
        ASSERT_NE(Application, nullptr);
        Previous = Application->ErrorDisplay;
        Application->ErrorDisplay = [this](const std::string& text) { Shown.push_back(text); };
    }
    void TearDown() override { Application->ErrorDisplay = Previous; }

    // Runs action as a timer's handler, the way the window's timers and clicks run.
    void RunInHandler(std::function<void()> action)
    {
        QTimer::singleShot(0, Application, std::move(action));
        QCoreApplication::processEvents();
    }

    app::TApplication* Application = nullptr;
    std::function<void(const std::string&)> Previous;
    std::vector<std::string> Shown;
};

TEST_F(ErrorHandlerTest, ErrorsOfHandlersAreShownAndTheProgramGoesOn)
{
    RunInHandler([] { throw rtl::EInOutError("Cannot write file \"x\". No space left on device"); });
    RunInHandler([] { throw std::runtime_error("Bad reply"); });
    RunInHandler([] { throw 42; });
    bool ranAfterwards = false;
    RunInHandler([&] { ranAfterwards = true; });

    EXPECT_EQ(Shown, (std::vector<std::string>{"Cannot write file \"x\". No space left on device.", "Bad reply.", "An unknown error occurred."}));
    EXPECT_TRUE(ranAfterwards);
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
        {"What?", "What?."},                      // "?" sorts after "."
        {"Stop!", "Stop!"},                       // "!" sorts before "."
        {"file \"x\"", "file \"x\""},             // so does a double quote
        {"a-", "a-"},                             // "-" sorts just before "."
        {"a/", "a/."},                            // "/" just after
        {"line\r\n", "line\r\n"},
        {"caff\xc3\xa8", "caff\xc3\xa8."},        // bytes above 127 sort after "."
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::TApplication::ErrorBoxText(c.Message), c.Shown) << c.Message;
}

} // namespace
