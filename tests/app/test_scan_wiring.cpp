// The window's buttons reach the scan run with the window's own data folder, token and
// User.dat writer: a run against the stand-in service from the real window.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "QtPrinting.h"
#include "support/TempFolder.h"
#include "app/Application.h"
#include "app/Unit1.h"
#include "rtl/Sleep.h"
#include "tools/StandInAlbum.h"
#include "tools/StandInAuth.h"
#include "tools/StandInService.h"

namespace {

namespace fs = std::filesystem;

const std::string ApiKey = "0123456789abcdef0123456789abcdef";
const std::string SharedSecret = "fedcba9876543210";
const std::string UserId = "12345678@N90";

class ScanWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        PreviousSleep = rtl::SetSleepFunction([](unsigned) {});

        auto album = std::make_shared<standin::StandInAlbum>(UserId, 5);
        album->SetComments(5, {"AWARD-A for you", "nice"});
        album->SetComments(4, {"AWARD-A", "AWARD-A again"});
        Auth = std::make_shared<standin::StandInAuth>(ApiKey, SharedSecret);
        standin::InstallAuth(Service, Auth);
        standin::InstallAlbum(Service, album, Auth);

        fs::create_directory(Data.File("html"));
        for (const char* name : {"header.html", "footer.html"})
            fs::copy_file(fs::path(QUILLMARK_DATA_DIR) / "html" / name, Data.File("html") + "/" + name);
        Data.Write("GroupInfo.txt", "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n");
        Token = Auth->IssueToken();
        Data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + Token + "\r\n");

        // A recorder in place of the desktop's open command.
        Bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + Bin.File("opened") + "\"\n");
        fs::permissions(Bin.File("xdg-open"), fs::perms::owner_all);
        PreviousPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (Bin.Path.string() + ":" + PreviousPath).c_str(), 1);

        rtl::TSettings settings;
        settings.ApiKey = ApiKey;
        settings.SharedSecret = SharedSecret;
        settings.ServiceBaseUrl = Service.BaseUrl();
        settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
        Form = std::make_unique<app::TForm1>(settings, Data.Folder());
        Form->Autostart->stop();
        Form->AutoUpdate->stop();
        Form->MessageDisplay = [this](const std::string& text) { Messages.push_back(text); };
        Form->show();
        Form->AutostartTimer();
        ASSERT_TRUE(Form->BTStart->isEnabled());
        ASSERT_EQ(Form->Edit1Text(), UserId);
    }

    void TearDown() override
    {
        setenv("PATH", PreviousPath.c_str(), 1);
        rtl::SetSleepFunction(PreviousSleep);
    }

    int CommentCalls() const
    {
        int calls = 0;
        for (const auto& request : Service.Requests())
            calls += request.Params.Value("method") == "flickr.photos.comments.getList";
        return calls;
    }

    standin::StandInService Service;
    std::shared_ptr<standin::StandInAuth> Auth;
    std::string Token;
    TempFolder Data;
    TempFolder Bin;
    std::string PreviousPath;
    rtl::SleepFunction PreviousSleep;
    std::unique_ptr<app::TForm1> Form;
    std::vector<std::string> Messages;
};

TEST_F(ScanWiringTest, StartScansTheAlbumAndExportRebuildsTheReport)
{
    fs::permissions(Data.File("User.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    QTest::mouseClick(Form->BTStart, Qt::LeftButton);

    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Form->BTStart->isEnabled());
    EXPECT_FALSE(Form->BTStop->isEnabled());
    EXPECT_TRUE(Form->BTExport->isEnabled());
    EXPECT_EQ(CommentCalls(), 5);
    EXPECT_EQ(Form->Label1->text(), QStringLiteral("5"));
    EXPECT_EQ(Form->Label4->text(), QStringLiteral("3"));
    EXPECT_EQ(Form->NPhotoValue(), 5);  // the album holds fewer photos than asked for

    // The run rewrote User.dat through the window, owner-only.
    EXPECT_EQ(Data.Read("User.dat"), "UserID=" + UserId + "\r\nToken=" + Token + "\r\n");
    struct stat info {};
    ASSERT_EQ(stat(Data.File("User.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string report = "file://" + Data.File("html/results.html");
    EXPECT_TRUE(fs::exists(Data.File("html/results.html")));
    EXPECT_EQ(Bin.Read("opened"), report + "\n");

    QTest::mouseClick(Form->BTExport, Qt::LeftButton);
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QStringLiteral("Export terminated"));
    EXPECT_EQ(Bin.Read("opened"), report + "\n" + report + "\n");
}

TEST_F(ScanWiringTest, ErrorOfTheRunIsShownAndStartComesBack)
{
    auto* application = qobject_cast<app::TApplication*>(QCoreApplication::instance());
    const auto previous = application->ErrorDisplay;
    std::vector<std::string> errors;
    application->ErrorDisplay = [&](const std::string& text) { errors.push_back(text); };
    Form->AuthToken = "721-never-issued";  // the token check fails, which the run does not catch

    QTest::mouseClick(Form->BTStart, Qt::LeftButton);
    QTest::mouseClick(Form->BTStart, Qt::LeftButton);  // and the button still works
    application->ErrorDisplay = previous;

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_NE(errors[0].find("98 - Invalid auth token"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find(Form->AuthToken), std::string::npos) << errors[0];
    EXPECT_TRUE(Form->BTStart->isEnabled());
    EXPECT_FALSE(Form->BTStop->isEnabled());
    EXPECT_FALSE(Form->BTExport->isEnabled());
    EXPECT_EQ(CommentCalls(), 0);
}

TEST_F(ScanWiringTest, ClosingTheWindowStopsTheRun)
{
    QTimer::singleShot(0, Form.get(), [this] { Form->close(); });

    QTest::mouseClick(Form->BTStart, Qt::LeftButton);

    EXPECT_LT(CommentCalls(), 5);
    EXPECT_FALSE(Form->BTStop->isEnabled());
}

} // namespace
