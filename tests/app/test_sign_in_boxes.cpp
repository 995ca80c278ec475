// The sign-in's boxes over a real window, offscreen: the wait ends by itself, by its buttons or at
// its limit while the window keeps painting, and the code box gives what was typed.
#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/SignInBoxes.h"
#include "tests/support/RecordedMessageBoxes.h"

namespace {

using namespace std::chrono_literals;
using scan::SignInWaitEnd;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Runs act on the modal box once it is shown.
void OnceShown(const char* name, std::function<void(QWidget&)> act)
{
    QTimer::singleShot(50, [name, act] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->objectName(), QString::fromLatin1(name));
        act(*box);
    });
}

TEST(SignInWaitBox, EndsByItselfByItsButtonsOrAtItsLimit)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    const auto click = [](const char* button) {
        return [button](QWidget& box, bool&) {
            QTest::mouseClick(box.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        };
    };
    const struct {
        const char* Name;
        std::function<void(QWidget&, bool&)> Act;
        std::chrono::milliseconds Limit;
        SignInWaitEnd Expected;
    } cases[] = {
        {"the verifier arrives", [](QWidget&, bool& arrived) { arrived = true; }, 60s, SignInWaitEnd::Arrived},
        {"type the code instead", click("typeCodeButton"), 60s, SignInWaitEnd::TypeCode},
        {"cancel", click("cancelButton"), 60s, SignInWaitEnd::Cancelled},
        {"escape", [](QWidget& box, bool&) { QTest::keyClick(&box, Qt::Key_Escape); }, 60s, SignInWaitEnd::Cancelled},
        {"nothing comes", [](QWidget&, bool&) {}, 300ms, SignInWaitEnd::TimedOut},
    };
    for (const auto& c : cases) {
        bool arrived = false;
        OnceShown("SignInWaitBox", [&](QWidget& box) { c.Act(box, arrived); });
        EXPECT_EQ(app::ShowSignInWaitBox(
                      &window, [&arrived] { return arrived; }, c.Limit),
                  c.Expected)
            << c.Name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.Name;
    }

    // Arrived before the box would show: no box at all.
    EXPECT_EQ(app::ShowSignInWaitBox(
                  &window, [] { return true; }, 0ms),
              SignInWaitEnd::Arrived);
}

// An error while the box waits must not pass through Qt's event loop: it closes the box and
// comes out of the call.
TEST(SignInWaitBox, AnErrorOfTheCheckClosesTheBoxAndIsRaisedFromTheCall)
{
    QWidget window;
    window.show();
    RecordedMessageBoxes boxes;
    int asked = 0;
    const auto failingOnTheSecondLook = [&asked]() -> bool {
        if (++asked == 2)
            throw std::runtime_error("the listener is gone");
        return false;
    };
    try {
        app::ShowSignInWaitBox(&window, failingOnTheSecondLook, 2s);
        ADD_FAILURE() << "nothing raised";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the listener is gone");
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(boxes.Errors.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(SignInWaitBox, TheWindowKeepsPaintingWhileItWaits)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    PaintCounter counter;
    window.installEventFilter(&counter);
    bool arrived = false;
    OnceShown("SignInWaitBox", [&](QWidget&) {
        counter.Paints = 0;
        window.update();
        QTimer::singleShot(100, [&] { arrived = true; });
    });
    EXPECT_EQ(app::ShowSignInWaitBox(
                  &window, [&arrived] { return arrived; }, 60s),
              SignInWaitEnd::Arrived);
    EXPECT_GT(counter.Paints, 0);
}

TEST(SignInCodeBox, GivesWhatWasTypedOrNothingWhenCancelled)
{
    QWidget window;
    window.show();
    OnceShown("SignInCodeBox", [](QWidget& box) {
        auto& input = static_cast<QInputDialog&>(box);
        input.setTextValue(QStringLiteral("123-456-789"));
        input.accept();
    });
    EXPECT_EQ(app::ShowSignInCodeBox(&window), "123-456-789");

    OnceShown("SignInCodeBox", [](QWidget& box) { static_cast<QInputDialog&>(box).reject(); });
    EXPECT_EQ(app::ShowSignInCodeBox(&window), std::nullopt);
}

} // namespace
