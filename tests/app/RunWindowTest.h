#pragma once
// A run from the real window against the stand-in service, as the user starts it: the service
// with its authorisation, an album of the user's photos and the user's groups (none at first), a data folder the run
// reports into (the report's templates from data/html and one group, "Group A", whose award comments carry "AWARD-A"),
// the waits recorded instead of slept, the message boxes recorded, and the window.
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInService.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/StandInRun.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowControls.h"

class RunWindowTest : public testing::Test {
protected:
    inline static const std::string UserId = "12345678@N90";

    explicit RunWindowTest(int photoCount) : m_album(std::make_shared<standin::StandInAlbum>(UserId, photoCount))
    {
        standin::InstallAuth(m_service, m_auth);
        standin::InstallAlbum(m_service, m_album, m_auth);
        standin::InstallGroups(m_service, m_poolGroups, m_auth);
        std::filesystem::create_directory(m_data.File("html"));
        for (const char* name : {"header.html", "footer.html"})
            std::filesystem::copy_file(std::filesystem::path(QUILLMARK_DATA_DIR) / "html" / name,
                                       m_data.File("html") + "/" + name);
        m_data.Write("GroupInfo.txt", "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n1\r\n");
    }

    // The window over the data folder, started with what User.dat holds by then.
    void OpenWindow(base::SignInMethod signIn)
    {
        m_mainWindow = StartedWindow(StandInRunSettings(m_service.BaseUrl(), signIn), m_data.Folder());
    }

    QPushButton* Button(const char* name) const { return Control<QPushButton>(*m_mainWindow, name); }
    // Clicks the button and waits for the work it started, if any, to end.
    void Press(const char* name) const
    {
        QTest::mouseClick(Button(name), Qt::LeftButton);
        WaitForWork(*m_mainWindow);
    }
    std::string Status() const
    {
        return Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage().toStdString();
    }
    // How many requests of the method the service has had.
    int Calls(const std::string& method) const { return static_cast<int>(RequestsOf(m_service, method).size()); }

    standin::StandInService m_service;
    // Signed in as the album's owner, whose photos may go to the pools.
    std::shared_ptr<standin::StandInAuth> m_auth =
        std::make_shared<standin::StandInAuth>(StandInApiKey, StandInSharedSecret,
                                               standin::StandInUser{.Nsid = UserId});
    std::shared_ptr<standin::StandInAlbum> m_album;
    std::shared_ptr<standin::StandInGroups> m_poolGroups = std::make_shared<standin::StandInGroups>(UserId);
    TempFolder m_data;
    RecordedSleeps m_sleeps;
    RecordedMessageBoxes m_boxes;
    std::unique_ptr<app::MainWindow> m_mainWindow;
};
