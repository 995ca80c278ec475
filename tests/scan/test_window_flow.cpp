#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/MainWindow.h"
#include "standin/StandInAlbum.h"
#include "ScanTestSupport.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/WindowControls.h"

namespace {

// The real window over a data folder of the test's own, talking to the stand-in service, with
// the desktop's open action recorded by a script put first on PATH.
class WindowFlow : public ScanTest {
protected:
    WindowFlow()
    {
        // One group named Gold with thresholds 2 and 1 and no last one, which the report prints as
        // "(2 / 1 / - )".
        WriteWholeFile(m_folder / "GroupInfo.txt", "[Gold]\r\nGoldAward\r\n\r\n2\r\n1\r\n-\r\n");
        WriteWholeFile(m_folder / "User.dat", "UserID=12345678@N00\r\nToken=" + m_auth->IssueToken() + "\r\n");
        // Photo 3 gets two awards and photo 1 gets one award among two comments. That makes 4
        // comments, 3 awards and 2 awarded photos out of 3, the totals the test expects.
        auto album = std::make_shared<standin::StandInAlbum>("12345678@N00", 3);
        album->SetComments(3, {"GoldAward for you", "GoldAward again"});
        album->SetComments(1, {"GoldAward", "nice"});
        standin::InstallAlbum(m_service, album, m_auth);

        m_settings.ApiKey = ApiKey;
        m_settings.SharedSecret = SharedSecret;
        m_settings.ServiceBaseUrl = m_service.BaseUrl();
        m_mainWindow = std::make_unique<app::MainWindow>(m_settings, m_dataFolder);
        // The startup timers are stopped so that loading happens once, at the explicit call below.
        // The message display is set before that call, so a message raised while loading is
        // recorded too.
        StopStartupTimers(*m_mainWindow);
        m_mainWindow->setMessageDisplay([this](const std::string& text) { m_messages.push_back(text); });
        m_mainWindow->loadStartupData();
    }

    std::string Status() const { return Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage().toStdString(); }

    OpenRecorder m_recorder;
    base::Settings m_settings;
    std::unique_ptr<app::MainWindow> m_mainWindow;
    std::vector<std::string> m_messages;
};

TEST_F(WindowFlow, StartScansTheAlbumAndExportRebuildsTheReport)
{
    ASSERT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
    m_mainWindow->SetPhotosToCheck(3);
    // The click returns after the scan has ended, so the checks can follow at once without
    // waiting.
    Control<QPushButton>(*m_mainWindow, "startButton")->click();

    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "photoTotalLabel")->text().toStdString(), "3");
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "commentTotalLabel")->text().toStdString(), "4");
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "awardTotalLabel")->text().toStdString(), "3");
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "stopButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "exportButton")->isEnabled());
    const std::string page = WrittenPage();
    EXPECT_TRUE(page.starts_with("<html>\r\n<table>\r\n  <tbody>\r\n    <tr>\r\n"));
    // Photo 3 reaches the first threshold with 2 awards and is green; photo 1 has 1 award, reaches
    // just the second and is yellow.
    EXPECT_NE(page.find("        <img alt=\"\" src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("        <img alt=\"\" src=\"yellow.gif\"> Gold = 1 (2 / 1 / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\nGold = 3 Awards / 2 photos<br>\r\n"), std::string::npos);
    // The recorder's text ends each opened address with a line break, so two openings read as the
    // same line twice.
    const std::string address = "file://" + m_dataFolder + "html/results.html\n";
    EXPECT_EQ(m_recorder.Opened(1), address);

    // With the passed filter off, the green photo must leave the page while the yellow one stays.
    Control<QCheckBox>(*m_mainWindow, "passedFilter")->setChecked(false);
    Control<QPushButton>(*m_mainWindow, "exportButton")->click();
    EXPECT_EQ(Status(), "Export terminated");
    EXPECT_EQ(WrittenPage().find("green.gif"), std::string::npos);
    EXPECT_NE(WrittenPage().find("yellow.gif"), std::string::npos);
    EXPECT_EQ(m_recorder.Opened(2), address + address);
}

} // namespace
