// "Photos to check", "Start from", "Similar" and the four filters are kept from one start of the
// program to the next, in Choices.dat beside User.dat.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "RunWindowTest.h"
#include "tests/support/FileMode.h"
#include "tests/support/OpenRecorder.h"

namespace {

const char* const OneGroup = "[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n";

std::vector<bool> Ticks(const app::MainWindow& window)
{
    std::vector<bool> ticks;
    for (const char* name : {"similarCheck", "passedFilter", "secondChanceFilter", "lastChanceFilter", "failedFilter"})
        ticks.push_back(Control<QCheckBox>(window, name)->isChecked());
    return ticks;
}

TEST(WindowChoices, AreKeptFromOneStartToTheNext)
{
    TempFolder data;
    data.Write("GroupInfo.txt", OneGroup);
    RecordedMessageBoxes boxes;
    {
        const auto first = StartedWindow({}, data.Folder());
        first->SetPhotosToCheck(42);
        first->SetStartFrom(7);
        Control<QCheckBox>(*first, "similarCheck")->setChecked(true);
        Control<QCheckBox>(*first, "passedFilter")->setChecked(false);
        Control<QCheckBox>(*first, "failedFilter")->setChecked(false);
        first->close();
    }
    EXPECT_EQ(data.Read("Choices.dat"), "PhotosToCheck=42\r\nStartFrom=7\r\nSimilar=1\r\nPassed=0\r\nSecondChance=1\r\n"
                                        "DesperateChance=1\r\nForgetIt=0\r\n");
    EXPECT_EQ(FileMode(data.File("Choices.dat")), 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(data.Path))
        EXPECT_FALSE(entry.path().filename().string().starts_with("Choices.dat.")) << entry.path(); // no temporary left

    const auto second = StartedWindow({}, data.Folder());
    EXPECT_EQ(second->PhotosToCheck(), 42);
    EXPECT_EQ(second->StartFrom(), 7);
    EXPECT_EQ(Ticks(*second), (std::vector<bool>{true, false, true, true, false}));
}

// A window closed before its start-up step has read the file must not put the first choices in
// place of the kept ones; values that are not numbers, or out of range, give way to the first.
TEST(WindowChoices, NeverLostToTheFirstOnesOddOnesFitted)
{
    TempFolder data;
    data.Write("GroupInfo.txt", OneGroup);
    const std::string kept = "PhotosToCheck=999\r\nStartFrom=seven\r\nSimilar=1\r\nPassed=0\r\n";
    data.Write("Choices.dat", kept);
    RecordedMessageBoxes boxes;
    {
        app::MainWindow early({}, data.Folder());
        StopStartupTimers(early);
        early.show();
        early.close();
    }
    EXPECT_EQ(data.Read("Choices.dat"), kept);

    const auto window = StartedWindow({}, data.Folder());
    EXPECT_EQ(window->PhotosToCheck(), 999);
    EXPECT_EQ(window->StartFrom(), 1);
    EXPECT_EQ(Ticks(*window), (std::vector<bool>{true, false, true, true, true}));
}

class SinglePhotoRun : public RunWindowTest {
protected:
    SinglePhotoRun() : RunWindowTest(3)
    {
        m_album->SetComments(2, {"AWARD-A"});
        m_data.Write("User.dat", "UserID=" + UserId + "\r\nToken=" + m_auth->IssueToken() + "\r\n");
        OpenWindow(base::SignInMethod::Frob);
    }

    OpenRecorder m_recorder; // the run's report goes here, not to the desktop
};

// One photo is one photo: the numbers chosen for the album stay, in the window and in the file.
TEST_F(SinglePhotoRun, LeavesTheAlbumsNumbers)
{
    m_mainWindow->SetPhotosToCheck(2);
    m_mainWindow->SetStartFrom(2);
    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")
        ->setText(QString::fromStdString("http://www.flickr.com/photos/someone/" + m_album->Photo(2).Id));

    Press("startButton");

    EXPECT_EQ(Status(), "Done");
    EXPECT_EQ(Calls("flickr.photos.comments.getList"), 1);
    EXPECT_EQ(m_mainWindow->PhotosToCheck(), 2);
    EXPECT_EQ(m_mainWindow->StartFrom(), 2);
    EXPECT_TRUE(m_data.Read("Choices.dat").starts_with("PhotosToCheck=2\r\nStartFrom=2\r\n"))
        << m_data.Read("Choices.dat");
}

} // namespace
