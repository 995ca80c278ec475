// No browser is no silent hang: when xdg-open is missing or finds no browser, the window says so
// and shows the address to open by hand, the report's as its path.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "RunWindowTest.h"
#include "tests/base/EnvironmentGuard.h"

namespace {

namespace fs = std::filesystem;

const std::string ReportNotOpened = "Quillmark could not open the report in your browser.\r\n"
                                    "It is saved in this file; open it in a browser yourself:\r\n";

// The desktop as found: xdg-open that finds no browser, or none at all.
class Desktop {
public:
    enum Kind { WithoutBrowser, WithoutXdgOpen };

    explicit Desktop(Kind kind)
    {
        if (kind == WithoutBrowser) {
            m_bin.Write("xdg-open", "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
            fs::permissions(m_bin.File("xdg-open"), fs::perms::owner_all);
            const char* path = std::getenv("PATH");
            m_environment.Set("PATH", (m_bin.Path.string() + ":" + (path ? path : "")).c_str());
        } else {
            m_environment.Set("PATH", m_bin.Path.c_str());
        }
    }

private:
    TempFolder m_bin;
    EnvironmentGuard m_environment;
};

// Acts once on the modal box of that name when it shows, from the box's own event loop, since
// the call that shows it returns only when it closes.
class WhenShown {
public:
    WhenShown(const char* name, std::function<void(QWidget&)> act)
    {
        QObject::connect(&m_look, &QTimer::timeout, [this, name = QString::fromLatin1(name), act = std::move(act)] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box->objectName() != name)
                return;
            m_look.stop();
            act(*box);
        });
        m_look.start(20);
    }

private:
    QTimer m_look;
};

class OpenFailureTest : public RunWindowTest {
protected:
    OpenFailureTest() : RunWindowTest(2)
    {
        m_album->SetComments(2, {"AWARD-A"});
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
    }

    // The boxes so far, once there are count of them (or after 10 s).
    const std::vector<std::string>& MessagesOnce(size_t count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_boxes.Messages.size() >= count; }, 10000)) << count << " boxes";
        return m_boxes.Messages;
    }
};

TEST_F(OpenFailureTest, UnopenedReportIsShownByItsPath)
{
    for (const Desktop::Kind kind : {Desktop::WithoutBrowser, Desktop::WithoutXdgOpen}) {
        SCOPED_TRACE(kind);
        m_boxes.Messages.clear();
        Desktop desktop(kind);
        OpenWindow(base::SignInMethod::Frob);

        Press("startButton");

        const std::string report = fs::canonical(m_data.File("html/results.html")).string();
        EXPECT_EQ(MessagesOnce(1), std::vector<std::string>{ReportNotOpened + report});
        EXPECT_EQ(Status(), "The browser could not be opened: " + report);
        EXPECT_TRUE(Button("startButton")->isEnabled());
        EXPECT_TRUE(Button("exportButton")->isEnabled());
    }
}

// The author's page, or any web address: the box offers the address itself.
TEST_F(OpenFailureTest, UnopenedWebAddressIsShownToCopy)
{
    Desktop desktop(Desktop::WithoutBrowser);
    OpenWindow(base::SignInMethod::Frob);

    // Handed over or not depends on whether this xdg-open has failed already: the box comes either way.
    m_mainWindow->OpenAddress("https://www.flickr.com/photos/the-author/");

    EXPECT_EQ(MessagesOnce(1), std::vector<std::string>{"Quillmark could not open this address in your browser.\r\n"
                                                        "Open it in a browser yourself, on this computer or "
                                                        "another:\r\nhttps://www.flickr.com/photos/the-author/"});
    EXPECT_EQ(Status(), "The browser could not be opened: https://www.flickr.com/photos/the-author/");
}

// The OAuth sign-in shows its page in the waiting box instead of a box of its own, and says
// there that the browser could not be opened.
TEST_F(OpenFailureTest, UnopenedSignInPageIsShownInTheWaitBox)
{
    Desktop desktop(Desktop::WithoutXdgOpen);
    m_data.Write("User.dat", "UserID=" + UserId + "\r\n");
    OpenWindow(base::SignInMethod::OAuth);
    QString field, hint;
    const WhenShown waiting("SignInWaitBox", [&](QWidget& box) {
        field = box.findChild<QLineEdit*>(QStringLiteral("addressField"))->text();
        hint = box.findChild<QLabel*>(QStringLiteral("pageHint"))->text();
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });

    Press("startButton");

    EXPECT_TRUE(field.startsWith(QString::fromStdString(m_service.BaseUrl() + "services/oauth/authorize?oauth_token=")))
        << field.toStdString();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Quillmark could not open your browser."))) << hint.toStdString();
    // The first message, then, once the run has gone on unsigned, the report's.
    ASSERT_EQ(MessagesOnce(2).size(), 2u);
    EXPECT_TRUE(m_boxes.Messages[0].starts_with("Quillmark will open Flickr's authorization page"))
        << m_boxes.Messages[0];
    EXPECT_TRUE(m_boxes.Messages[1].starts_with(ReportNotOpened)) << m_boxes.Messages[1];
}

// The box itself, shown for real: the address in a field to select, and a Copy button.
TEST_F(OpenFailureTest, TheBoxOffersTheAddressToSelectAndCopy)
{
    Desktop desktop(Desktop::WithoutXdgOpen);
    OpenWindow(base::SignInMethod::Frob);
    const std::string address = "https://www.flickr.com/photos/the-author/";
    QGuiApplication::clipboard()->clear();
    // The real box, in place of the fixture's recorder.
    const base::SeamOverride realBoxes(app::MessageBoxSeam(), app::MessageBoxDisplay{});
    QString field, copied;
    bool readOnly = false, closed = false;
    const WhenShown shown("AddressBox", [&](QWidget& box) {
        auto* address = box.findChild<QLineEdit*>(QStringLiteral("addressField"));
        field = address->text();
        readOnly = address->isReadOnly();
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
        copied = QGuiApplication::clipboard()->text();
        box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        closed = true;
    });

    EXPECT_FALSE(m_mainWindow->OpenAddress(address));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 10000));

    EXPECT_EQ(field.toStdString(), address);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(copied.toStdString(), address);
}

} // namespace
