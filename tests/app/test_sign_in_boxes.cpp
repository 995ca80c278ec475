// The sign-in's boxes over a real window, offscreen: the wait ends by itself, by its buttons or at
// its limit while the window keeps painting, and the code box gives what was typed. Both show
// the page the browser was given, to copy, and say when the browser could not be opened.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/MessageBoxes.h"
#include "app/SignInBoxes.h"
#include "base/Translation.h"
#include "tests/support/RecordedMessageBoxes.h"

namespace {

using namespace std::chrono_literals;
using scan::SignInWaitEnd;
using Outcome = base::DesktopOpening::Outcome;

const std::string Page = "https://www.flickr.com/services/oauth/authorize?oauth_token=72157-abc&perms=read";

// The page as handed over, its outcome settable by the test.
struct HandedPage {
    std::shared_ptr<base::DesktopOpening> Opening = std::make_shared<base::DesktopOpening>(Outcome::Running);
    app::SignInPage Page{::Page, Opening};
};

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
                      &window, HandedPage().Page, [&arrived] { return arrived; }, c.Limit),
                  c.Expected)
            << c.Name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.Name;
    }

    // Arrived before the box would show: no box at all.
    EXPECT_EQ(app::ShowSignInWaitBox(
                  &window, HandedPage().Page, [] { return true; }, 0ms),
              SignInWaitEnd::Arrived);
}

// An error while the box waits must not pass through Qt's event loop: it closes the box and
// comes out of the call.
TEST(SignInWaitBox, CheckErrorClosesTheBoxAndIsRaised)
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
        app::ShowSignInWaitBox(&window, HandedPage().Page, failingOnTheSecondLook, 2s);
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
                  &window, HandedPage().Page, [&arrived] { return arrived; }, 60s),
              SignInWaitEnd::Arrived);
    EXPECT_GT(counter.Paints, 0);
}

TEST(SignInCodeBox, GivesWhatWasTypedOrNothingWhenCancelled)
{
    QWidget window;
    window.show();
    OnceShown("SignInCodeBox", [](QWidget& box) {
        box.findChild<QLineEdit*>(QStringLiteral("codeEdit"))->setText(QStringLiteral("123-456-789"));
        QTest::keyClick(box.findChild<QLineEdit*>(QStringLiteral("codeEdit")), Qt::Key_Return);
    });
    EXPECT_EQ(app::ShowSignInCodeBox(&window, HandedPage().Page), "123-456-789");

    OnceShown("SignInCodeBox", [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(app::ShowSignInCodeBox(&window, HandedPage().Page), std::nullopt);
}

// The first sign-in message: OK, the default, goes on to the browser; Cancel, in the window's
// language, next to it does not.
TEST(FirstSignInMessage, HasCancelNextToOk)
{
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_DIR, "it_IT"), std::nullopt);
    QWidget window;
    window.show();
    const struct {
        Qt::Key Key;
        bool Expected;
    } answers[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto& answer : answers) {
        QString cancel;
        OnceShown("OkCancelBox", [&](QWidget& box) {
            cancel = static_cast<QMessageBox&>(box).button(QMessageBox::Cancel)->text();
            QTest::keyClick(&box, answer.Key);
        });
        EXPECT_EQ(app::ShowOkCancelBox("Quillmark will open Flickr's authorization page in your browser.", &window),
                  answer.Expected);
        EXPECT_EQ(cancel, QStringLiteral("Annulla"));
    }
    base::UnloadTranslation();
}

// The page can be opened by hand, on this computer or another: its whole address is there to
// select and to copy; once the browser could not be opened, the box says so, however late that
// is known.
TEST(SignInBoxes, ShowThePageToCopyAndSayBrowserDidNotOpen)
{
    QWidget window;
    window.show();
    const struct {
        const char* Name;
        std::function<void(const app::SignInPage&)> Show;
        const char* Hint;   // what the line above the address says at first
        const char* Failed; // and once the browser could not be opened
    } boxes[] = {
        {"SignInWaitBox",
         [&](const app::SignInPage& page) {
             app::ShowSignInWaitBox(
                 &window, page, [] { return false; }, 60s);
         },
         "If your browser does not show Flickr's page, open this address in it yourself:",
         "Quillmark could not open your browser. Open this address in a browser on this computer and authorize "
         "Quillmark there: this box then closes by itself. From another computer, press \"Type the code "
         "instead\"."},
        {"SignInCodeBox", [&](const app::SignInPage& page) { app::ShowSignInCodeBox(&window, page); },
         "Flickr's page, should your browser not show it; it may be opened on another computer too:",
         "Quillmark could not open your browser. Open this address in a browser, on this computer or another:"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.Name);
        QGuiApplication::clipboard()->clear();
        HandedPage handed;
        QString field, hint, failedHint;
        bool selectable = false;
        OnceShown(b.Name, [&](QWidget& box) {
            auto* address = box.findChild<QLineEdit*>(QStringLiteral("addressField"));
            field = address->text();
            selectable = address->isReadOnly() && address->isEnabled();
            QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
            hint = box.findChild<QLabel*>(QStringLiteral("pageHint"))->text();
            handed.Opening->Set(Outcome::Failed);
            QTimer::singleShot(300, &box, [&, shown = &box] {
                failedHint = shown->findChild<QLabel*>(QStringLiteral("pageHint"))->text();
                QTest::keyClick(shown, Qt::Key_Escape);
            });
        });
        b.Show(handed.Page);

        EXPECT_EQ(field.toStdString(), Page);
        EXPECT_TRUE(selectable);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Page);
        EXPECT_EQ(hint.toStdString(), b.Hint);
        EXPECT_EQ(failedHint.toStdString(), b.Failed);
    }
}

} // namespace
