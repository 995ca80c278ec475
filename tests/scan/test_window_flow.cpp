#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <sys/stat.h>

#include "app/Unit1.h"
#include "tools/StandInAlbum.h"
#include "ScanTestSupport.h"

namespace {

// The real window over a data folder of the test's own, talking to the stand-in service, with
// the desktop's open action recorded by a script put first on PATH.
class WindowFlow : public ScanTest {
protected:
    WindowFlow()
    {
        const auto bin = Folder / "bin";
        std::filesystem::create_directory(bin);
        WriteWholeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + (Folder / "opened.txt").string() + "'\n");
        ::chmod((bin / "xdg-open").c_str(), 0755);
        PreviousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + PreviousPath).c_str(), 1);

        WriteWholeFile(Folder / "GroupInfo.txt", "[Gold]\r\nGoldAward\r\n\r\n2\r\n1\r\n-\r\n");
        WriteWholeFile(Folder / "User.dat", "UserID=12345678@N00\r\nToken=" + Auth->IssueToken() + "\r\n");
        auto album = std::make_shared<standin::StandInAlbum>("12345678@N00", 3);
        album->SetComments(3, {"GoldAward for you", "GoldAward again"});
        album->SetComments(1, {"GoldAward", "nice"});
        standin::InstallAlbum(Service, album, Auth);

        Settings.ApiKey = ApiKey;
        Settings.SharedSecret = SharedSecret;
        Settings.ServiceBaseUrl = Service.BaseUrl();
        Form = std::make_unique<app::TForm1>(Settings, DataFolder);
        Form->Autostart->stop();
        Form->AutoUpdate->stop();
        Form->MessageDisplay = [this](const std::string& text) { Messages.push_back(text); };
        Form->AutostartTimer();
    }

    ~WindowFlow() override { setenv("PATH", PreviousPath.c_str(), 1); }

    std::string Status() const { return Form->StatusBar1->currentMessage().toStdString(); }

    std::string PreviousPath;
    rtl::TSettings Settings;
    std::unique_ptr<app::TForm1> Form;
    std::vector<std::string> Messages;
};

TEST_F(WindowFlow, StartScansTheAlbumAndExportRebuildsTheReport)
{
    ASSERT_TRUE(Form->BTStart->isEnabled());
    Form->SetNPhotoValue(3);
    Form->BTStart->click();

    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(Form->Label1->text().toStdString(), "3");
    EXPECT_EQ(Form->Label3->text().toStdString(), "4");
    EXPECT_EQ(Form->Label4->text().toStdString(), "3");
    EXPECT_TRUE(Form->BTStart->isEnabled());
    EXPECT_FALSE(Form->BTStop->isEnabled());
    EXPECT_TRUE(Form->BTExport->isEnabled());
    const std::string page = WrittenPage();
    EXPECT_TRUE(page.starts_with("<html>\r\n<table>\r\n  <tbody>\r\n    <tr>\r\n"));
    EXPECT_NE(page.find("        <img alt=\"\" src=\"green.gif\"> Gold = 2 (2 / 1 / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("        <img alt=\"\" src=\"yellow.gif\"> Gold = 1 (2 / 1 / - )<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\nGold = 3 Awards / 2 photos<br>\r\n"), std::string::npos);
    const std::string address = "file://" + DataFolder + "html/results.html\n";
    EXPECT_EQ(ReadWholeFile(Folder / "opened.txt"), address);

    Form->CBL1->setChecked(false);
    Form->BTExport->click();
    EXPECT_EQ(Status(), "Export terminated");
    EXPECT_EQ(WrittenPage().find("green.gif"), std::string::npos);
    EXPECT_NE(WrittenPage().find("yellow.gif"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Folder / "opened.txt"), address + address);
}

} // namespace
