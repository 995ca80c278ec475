/*
 * Exercises the main window as a user would meet it: its layout, focus order, text clean-up,
 * start-up, saving and the author link. Most tests share a fixture that builds a window over a
 * temporary folder and stops its two start-up timers, then call the timer handlers directly and
 * look at controls, recorded messages and files. Tests that need a translation, running timers or
 * a particular data folder build their own window, because those are fixed at construction.
 * Anything that depends on keyboard focus first shows the window and waits until it is active.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QtPrinting.h"
#include "support/TempFolder.h"
#include "app/IntSpinEdit.h"
#include "app/Unit1.h"
#include "rtl/Exceptions.h"
#include "rtl/Settings.h"
#include "rtl/Translation.h"

namespace {

// The smallest group file these tests use for a successful start-up: it loads as one group, which
// the status bar then reports as "The list contains 1 groups".
const char* const OneGroup = "# awards\r\n[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n";
const char* const UserIdPrompt = "Please insert your user ID\r\n\r\nNOTE: the user ID is something like 12345678@N90";

// Settings not assigned here keep their defaults. The update-check test relies on this, since it
// expects the window to have no address to ask.
rtl::TSettings TestSettings()
{
    rtl::TSettings settings;
    settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
    settings.AuthorPageUrl = "https://www.flickr.com/people/the-author/";
    return settings;
}

// The real window over a data folder of the test's own, with message boxes recorded instead
// of shown and the start-up timers held back so each test runs the handlers itself.
class FormTest : public testing::Test {
protected:
    // The constructor starts both timers, but they can fire only once events are processed.
    // Stopping them straight after construction therefore leaves no moment in which a handler
    // could run by itself.
    void SetUp() override
    {
        Form = std::make_unique<app::TForm1>(TestSettings(), Data.Folder());
        Form->Autostart->stop();
        Form->AutoUpdate->stop();
        Form->MessageDisplay = [this](const std::string& text) { Messages.push_back(text); };
    }

    // Focus changes and key presses reach a control as they do for a user only while its window is
    // active. The method returns void because ASSERT_TRUE requires it.
    void ShowAndActivate()
    {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    bool StartEnabled() const { return Form->BTStart->isEnabled(); }

    // Declared before Form, since members are destroyed in reverse order: the window is gone
    // before the folder it was given.
    TempFolder Data;
    std::unique_ptr<app::TForm1> Form;
    std::vector<std::string> Messages;
};

TEST_F(FormTest, ControlsStartAsTheWindowIsDesigned)
{
    // Positions are relative to the parent. The panels tile the window: widths 225 + 98 + 282 make
    // 605, and heights 120 + 89 make 209. The status bar starts at 208 and is 19 high, which ends
    // at the window's height of 227. Moving one panel means adjusting its neighbours and the size
    // checked below.
    const struct {
        const char* Name;
        const char* Parent;
        QRect Geometry;
        const char* Text;
        bool Enabled;
    } controls[] = {
        {"Panel2", "Form1", {0, 0, 225, 209}, nullptr, true},
        {"RadioButton2", "Panel2", {8, 8, 113, 17}, "Personal album", true},
        {"Label7", "Panel2", {40, 36, 81, 13}, "User ID", true},
        {"Edit1", "Panel2", {128, 32, 88, 21}, "00000000@N00", true},
        {"Label6", "Panel2", {40, 64, 120, 13}, "Photos to check", true},
        {"NPhotoEdit", "Panel2", {168, 61, 49, 22}, "10", true},
        {"Label9", "Panel2", {40, 93, 120, 13}, "Start from", true},
        {"StartFromEdit", "Panel2", {168, 89, 49, 22}, "1", true},
        {"Bevel1", "Panel2", {12, 128, 201, 2}, nullptr, true},
        {"RadioButton1", "Panel2", {8, 144, 113, 17}, "Single photo", true},
        {"Label11", "Panel2", {48, 172, 73, 13}, "Photo ID", false},
        {"Edit2", "Panel2", {128, 168, 88, 21}, "", false},
        {"Panel7", "Form1", {225, 0, 98, 120}, nullptr, true},
        {"Label12", "Panel7", {1, 3, 96, 13}, "Options", true},
        {"CBSimil", "Panel7", {4, 26, 90, 17}, "Similar", true},
        {"Panel3", "Form1", {225, 120, 98, 89}, nullptr, true},
        {"BTStart", "Panel3", {12, 16, 74, 21}, "Start", false},
        {"BTStop", "Panel3", {12, 58, 74, 21}, "Stop", false},
        {"Panel4", "Form1", {323, 0, 282, 120}, nullptr, true},
        {"Label2", "Panel4", {1, 3, 279, 13}, "Filters", true},
        {"Image1", "Panel4", {6, 23, 17, 17}, nullptr, true},
        {"CBL1", "Panel4", {28, 24, 145, 17}, "Passed", true},
        {"Image2", "Panel4", {6, 47, 17, 17}, nullptr, true},
        {"CBL2", "Panel4", {28, 48, 145, 17}, "Second chance", true},
        {"Image3", "Panel4", {6, 71, 17, 17}, nullptr, true},
        {"CBL3", "Panel4", {28, 72, 145, 17}, "Desperate chance", true},
        {"Image4", "Panel4", {6, 95, 17, 17}, nullptr, true},
        {"CBL4", "Panel4", {28, 96, 145, 17}, "Forget it", true},
        {"BTExport", "Panel4", {200, 88, 74, 21}, "Export", false},
        {"Panel1", "Form1", {323, 120, 282, 89}, nullptr, true},
        {"Label8", "Panel1", {1, 3, 279, 13}, "Info", true},
        {"Label01", "Panel1", {8, 24, 120, 13}, "Photos in the album :", true},
        {"Label1", "Panel1", {132, 24, 40, 13}, "0", true},
        {"Label03", "Panel1", {8, 40, 120, 13}, "Total comments :", true},
        {"Label3", "Panel1", {132, 40, 40, 13}, "0", true},
        {"Label5", "Panel1", {8, 56, 120, 13}, "Awards from groups :", true},
        {"Label4", "Panel1", {132, 56, 40, 13}, "0", true},
        {"Label10", "Panel1", {198, 70, 80, 16}, nullptr, true},
        {"StatusBar1", "Form1", {0, 208, 605, 19}, nullptr, true},
    };
    for (const auto& c : controls) {
        // The lookup goes by object name through all levels of children, so renaming a control's
        // object breaks it even if the member keeps its name. A missing control ends the test, as
        // the lines below use the pointer.
        auto* widget = Form->findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(widget, nullptr) << c.Name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.Parent)) << c.Name;
        EXPECT_EQ(widget->geometry(), c.Geometry) << c.Name;
        EXPECT_EQ(widget->isEnabled(), c.Enabled) << c.Name;
        // Null means that the text is not compared, while "" is compared: Edit2 must really be
        // empty.
        if (!c.Text)
            continue;
        QString text;
        // These widgets have no common base class with a text, so each kind is tried in turn.
        // Check boxes, radio buttons and push buttons all match QAbstractButton. A widget of
        // another kind leaves the text empty and fails against any caption that is not.
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            text = spin->text();
        EXPECT_EQ(text, QString::fromLatin1(c.Text)) << c.Name;
    }

    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quillmark - 1.4.6"));
    EXPECT_EQ(Form->size(), QSize(605, 227));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    EXPECT_FALSE(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Form->pos(), QPoint(100, 100));
    EXPECT_TRUE(Form->RadioButton2->isChecked());
    EXPECT_FALSE(Form->RadioButton1->isChecked());
    EXPECT_FALSE(Form->CBSimil->isChecked());
    for (QCheckBox* filter : {Form->CBL1, Form->CBL2, Form->CBL3, Form->CBL4})
        EXPECT_TRUE(filter->isChecked()) << filter->objectName().toStdString();
    EXPECT_FALSE(Form->Label10->text().isEmpty());
    EXPECT_TRUE(Form->Label10->font().bold());
    EXPECT_TRUE(Form->Label10->font().underline());
    EXPECT_EQ(Form->Label10->font().pointSize(), 10);
    EXPECT_EQ(Form->Label10->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(Form->Label7->font().pointSize(), 8);
    // In normal use the update check comes first, after a quarter of a second, and the start-up
    // step after a full second.
    EXPECT_EQ(Form->Autostart->interval(), 1000);
    EXPECT_EQ(Form->AutoUpdate->interval(), 250);
}

TEST(FormCreate, TranslatesTheCaptionsOnce)
{
    // LoadTranslation returns an empty optional on success; otherwise there is no point in
    // comparing captions.
    ASSERT_EQ(rtl::LoadTranslation(QUILLMARK_CAPTIONS_DIR, "it_IT"), std::nullopt);
    TempFolder data;
    app::TForm1 form(TestSettings(), data.Folder());
    form.Autostart->stop();
    form.AutoUpdate->stop();
    // The catalogue is dropped before any caption is read. The Italian texts below can therefore
    // come only from the constructor, not from a lookup made when they are asked for.
    rtl::UnloadTranslation();

    EXPECT_EQ(form.BTStart->text().toStdString(), "Avvia");
    EXPECT_EQ(form.Label6->text().toStdString(), "Foto da controllare");
    EXPECT_EQ(form.RadioButton2->text().toStdString(), "Album utente");
    EXPECT_EQ(form.CBSimil->text().toStdString(), "Simili");
    EXPECT_EQ(form.Label10->text().toStdString(), "Su Flickr");
    EXPECT_EQ(form.BTStop->text().toStdString(), "Stop");  // no translation: stays English
    // Empty texts are not looked up: the catalogue's header is the translation of "".
    EXPECT_EQ(form.Image1->text().toStdString(), "");
    EXPECT_EQ(form.Edit2Text(), "");
}

TEST_F(FormTest, TimersRunWhenTheWindowIsCreated)
{
    // A second window is needed because the fixture has already stopped the timers of its own.
    app::TForm1 fresh(TestSettings(), Data.Folder());
    EXPECT_TRUE(fresh.Autostart->isActive());
    EXPECT_TRUE(fresh.AutoUpdate->isActive());
    fresh.Autostart->stop();
    fresh.AutoUpdate->stop();
}

TEST_F(FormTest, FocusBeginsInPhotoCountAndFollowsTheDesignedOrder)
{
    ShowAndActivate();
    EXPECT_EQ(QApplication::focusWidget(), Form->NPhotoEdit);

    // Enabled here so that the walk passes every control of the order.
    Form->Edit2->setEnabled(true);
    // Tab passes over disabled controls, and these buttons, like Edit2, start disabled.
    // RadioButton1 is not among the expected stops while RadioButton2 is the checked one.
    Form->SetStartEnabled(true);
    Form->SetStopEnabled(true);
    Form->SetExportEnabled(true);
    // The list begins with the control after NPhotoEdit and ends with NPhotoEdit itself, so
    // thirteen presses go once round the window and also prove that the order closes.
    const std::vector<QWidget*> expected = {Form->StartFromEdit, Form->Edit1, Form->Edit2, Form->RadioButton2,
                                            Form->BTStart, Form->BTStop, Form->CBL1, Form->CBL2, Form->CBL3,
                                            Form->CBL4, Form->BTExport, Form->CBSimil, Form->NPhotoEdit};
    std::vector<QWidget*> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The key goes to whichever control has the focus now, since every press is expected to
        // move it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(FormTest, ModeSwitchEnablesOneInputSetAndEmptiesThePhotoAddress)
{
    // Values other than the initial 10 and 1 make the last checks tell "kept" from "reset to the
    // default".
    Form->SetNPhotoValue(42);
    Form->SetStartFromValue(7);

    // click() acts as the user does and emits clicked, which setChecked would not.
    Form->RadioButton1->click();
    for (QWidget* w : std::initializer_list<QWidget*>{Form->Label11, Form->Edit2})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{Form->Edit1, Form->Label7, Form->NPhotoEdit, Form->Label6,
                                                      Form->StartFromEdit, Form->Label9})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Edit2 is filled before switching back so that there is something to empty. The fields of the
    // album mode are only disabled meanwhile and keep their values.
    Form->Edit2->setText(QStringLiteral("http://www.flickr.com/photos/someone/123"));
    Form->RadioButton2->click();
    EXPECT_TRUE(Form->RadioButton2->isChecked());
    EXPECT_EQ(Form->Edit2Text(), "");
    for (QWidget* w : std::initializer_list<QWidget*>{Form->Label11, Form->Edit2})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{Form->Edit1, Form->Label7, Form->NPhotoEdit, Form->Label6,
                                                      Form->StartFromEdit, Form->Label9})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(Form->NPhotoValue(), 42);
    EXPECT_EQ(Form->StartFromValue(), 7);
    EXPECT_EQ(Form->Edit1Text(), "00000000@N00");
}

TEST_F(FormTest, LeavingTheTextBoxesCleansThem)
{
    ShowAndActivate();
    Form->RadioButton1->click();

    // Single photo mode has disabled Edit1, and a disabled control cannot take the focus. With
    // both boxes enabled, the focus can pass from one to the other.
    Form->Edit1->setEnabled(true);
    Form->Edit1->setFocus(Qt::TabFocusReason);
    // Leaving the box drops the space and the semicolon and raises the letter: " 12345678@n90;"
    // becomes "12345678@N90".
    Form->Edit1->setText(QStringLiteral(" 12345678@n90;"));
    Form->Edit2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Form->Edit1Text(), "12345678@N90");

    // The photo address is trimmed, put in lower case and cut after the photo number, so
    // "/in/pool/" goes and "Someone" becomes "someone".
    Form->Edit2->setText(QStringLiteral(" HTTP://www.flickr.com/photos/Someone/123/in/pool/ "));
    Form->CBSimil->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Form->Edit2Text(), "http://www.flickr.com/photos/someone/123");

    // Switching to another window is not leaving the field: a half-typed address survives.
    Form->Edit2->setFocus(Qt::TabFocusReason);
    Form->Edit2->setText(QStringLiteral("http://www.fl"));
    QWidget other;
    other.show();
    other.activateWindow();
    // The wait ensures that the first window has really lost activation; checking earlier would
    // pass without testing anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Form->Edit2Text(), "http://www.fl");
}

TEST_F(FormTest, CtrlASelectsThePhotoAddressAndAAloneTypes)
{
    ShowAndActivate();
    Form->RadioButton1->click();
    Form->Edit2->setFocus(Qt::TabFocusReason);
    Form->Edit2->setText(QStringLiteral("http://www.flickr.com/photos/x/1"));
    // The cursor is put inside the text with nothing selected, so the selection found below must
    // come from the key press.
    Form->Edit2->setCursorPosition(3);

    // Shift is held as well, to show that the shortcut also works with the capital letter. The
    // text must stay the same, with no "a" typed into it.
    QTest::keyClick(Form->Edit2, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->Edit2->selectedText(), Form->Edit2->text());
    EXPECT_EQ(Form->Edit2Text(), "http://www.flickr.com/photos/x/1");

    // Drops the selection and moves to the end. With the address still selected, typing "a" would
    // replace it instead of giving ".../1a".
    Form->Edit2->end(false);
    QTest::keyClick(Form->Edit2, Qt::Key_A);
    EXPECT_EQ(Form->Edit2Text(), "http://www.flickr.com/photos/x/1a");
}

TEST_F(FormTest, StartUpRestoresSavedSettingsFromTheProgramFolder)
{
    // A missing file and an empty one both keep the initial user ID and ask nothing. Once the file
    // has content, an absent or empty UserID empties the field and brings the prompt. Names match
    // in any case, and the value starts after the first "=", so "TOKEN=a=b" gives "a=b".
    const struct {
        const char* Name;
        const char* UserDat;  // nullptr: no file
        const char* Edit1;
        const char* Token;
        bool Prompt;
    } cases[] = {
        {"no file", nullptr, "00000000@N00", "", false},
        {"empty file", "", "00000000@N00", "", false},
        {"both names", "UserID=12345678@N90\r\nToken=721-x\r\n", "12345678@N90", "721-x", false},
        {"other capitals, = in token", "TOKEN=a=b\r\nuserid=1@N2\r\n", "1@N2", "a=b", false},
        {"only a token", "Token=721-y\r\n", "", "721-y", true},
        {"empty user id", "UserID=\r\nToken=\r\n", "", "", true},
    };
    // Files are found beside the program, not in the working directory, which holds decoys.
    TempFolder elsewhere;
    elsewhere.Write("GroupInfo.txt", "[broken\r\n");
    elsewhere.Write("User.dat", "UserID=decoy\r\n");
    // The working directory belongs to the whole process, so it is put back after the loop for the
    // tests that follow. The loop uses EXPECT checks, which let it run on to that line after a
    // failure.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder data;
        data.Write("GroupInfo.txt", OneGroup);
        if (c.UserDat)
            data.Write("User.dat", c.UserDat);
        // The data folder is handed over at construction, so each case needs a window of its own.
        app::TForm1 form(TestSettings(), data.Folder());
        form.Autostart->stop();
        form.AutoUpdate->stop();
        std::vector<std::string> messages;
        form.MessageDisplay = [&](const std::string& text) { messages.push_back(text); };

        // Called directly instead of waiting a second for the timer; the call has finished its
        // work when it returns.
        form.AutostartTimer();

        EXPECT_EQ(form.DataFolder, data.Folder());
        EXPECT_EQ(form.Groups.GroupCount, 1);
        EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("The list contains 1 groups"));
        EXPECT_EQ(form.Edit1Text(), c.Edit1);
        EXPECT_EQ(form.AuthToken, c.Token);
        // Comparing the whole list also catches an unexpected second message.
        EXPECT_EQ(messages, c.Prompt ? std::vector<std::string>{UserIdPrompt} : std::vector<std::string>{});
        EXPECT_TRUE(form.BTStart->isEnabled());
        EXPECT_FALSE(form.BTStop->isEnabled());
        EXPECT_FALSE(form.BTExport->isEnabled());
        // The timer was stopped above, so this shows that the handler does not start it again.
        EXPECT_FALSE(form.Autostart->isActive());
    }
    std::filesystem::current_path(previous);
}

TEST_F(FormTest, FaultyGroupFileStopsStartUpBeforeUserSettings)
{
    // The empty brackets give a group without a name. User.dat is valid on purpose: had start-up
    // gone on, its user ID would have replaced the initial one.
    Data.Write("GroupInfo.txt", "[]\r\nAWARD\r\n\r\n1\r\n1\r\n1\r\n");
    Data.Write("User.dat", "UserID=12345678@N90\r\nToken=t\r\n");

    Form->AutostartTimer();

    ASSERT_EQ(Messages.size(), 1u);
    // rfind with position 0 looks only at the beginning, so this tests that the message starts
    // with these words, whatever details follow.
    EXPECT_EQ(Messages[0].rfind("Group name is wrong", 0), 0u) << Messages[0];
    EXPECT_EQ(Form->Groups.GroupCount, 0);
    EXPECT_EQ(Form->Edit1Text(), "00000000@N00");
    EXPECT_EQ(Form->AuthToken, "");
    EXPECT_FALSE(StartEnabled());
}

TEST_F(FormTest, UnreadableUserSettingsEndStartUpWithTheError)
{
    Data.Write("GroupInfo.txt", OneGroup);
    // A directory of that name fails to read even when the tests run as root, whom file
    // permissions would not stop.
    std::filesystem::create_directory(Data.File("User.dat"));  // exists, but cannot be read as a file

    // The error leaves the handler instead of becoming a recorded message, and Start stays
    // disabled because start-up did not finish.
    EXPECT_THROW(Form->AutostartTimer(), rtl::EInOutError);
    EXPECT_FALSE(StartEnabled());
}

TEST_F(FormTest, MissingGroupFileEndsTheProgram)
{
    Data.Write("User.dat", "UserID=12345678@N90\r\n");
    // The window has to be visible first, or the later check that it has closed would hold from
    // the beginning.
    ShowAndActivate();

    Form->AutostartTimer();

    EXPECT_EQ(Messages, std::vector<std::string>{"Unable to find the GroupInfo.txt file"});
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(StartEnabled());
    EXPECT_EQ(Form->Edit1Text(), "00000000@N00");
}

TEST_F(FormTest, UpdateCheckWithoutAddressEnablesStartAtOnce)
{
    Form->AutoUpdateTimer();

    // Start becomes available within the handler call itself, without any events being processed
    // in between.
    EXPECT_TRUE(StartEnabled());
    EXPECT_FALSE(Form->BTStop->isEnabled());
    EXPECT_FALSE(Form->BTExport->isEnabled());
    EXPECT_TRUE(Messages.empty());
    // No override cursor may remain after the check, or the whole application would keep showing
    // it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormTest, SaveUserSettingsWritesTheFieldAndTheToken)
{
    Data.Write("GroupInfo.txt", OneGroup);
    // Start-up runs first because it loads the settings; the values to be saved are set afterwards
    // so that it cannot replace them.
    Form->AutostartTimer();
    Form->SetEdit1Text("12345678@N90");
    Form->AuthToken = "721-token";

    Form->SaveUserSettings();

    // The names and line ends are the same as in the files that the start-up test reads back.
    EXPECT_EQ(Data.Read("User.dat"), "UserID=12345678@N90\r\nToken=721-token\r\n");
    struct stat info {};
    ASSERT_EQ(stat(Data.File("User.dat").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions. The file holds the token, so
    // group and others get no access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FormTest, AuthorLinkOpensTheAuthorPage)
{
    // A recorder in place of the desktop's open command.
    TempFolder bin;
    // The script writes to a ".part" file and then renames it. The loop below waits for "opened"
    // to exist, so it cannot read a half-written address. printf '%s' adds no line end, which lets
    // the address be compared exactly.
    bin.Write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + bin.File("opened") + ".part\" && mv \"" +
                              bin.File("opened") + ".part\" \"" + bin.File("opened") + "\"\n");
    chmod(bin.File("xdg-open").c_str(), 0755);
    const std::string previousPath = getenv("PATH") ? getenv("PATH") : "";
    // Placed in front of the existing path, so this xdg-open is found before the desktop's, while
    // the shell's other commands, such as mv, are still found.
    setenv("PATH", (bin.Path.string() + ":" + previousPath).c_str(), 1);
    ShowAndActivate();

    QTest::mouseClick(Form->Label10, Qt::LeftButton);

    // The command runs as a separate process, so its result has to be waited for: at most 500
    // times 10 ms, about five seconds. qWait keeps the window's events running meanwhile.
    for (int i = 0; i < 500 && !std::filesystem::exists(bin.File("opened")); ++i)
        QTest::qWait(10);
    // Restored before the result is checked, because the variable is shared by all tests in the
    // process.
    setenv("PATH", previousPath.c_str(), 1);
    EXPECT_EQ(bin.Read("opened"), "https://www.flickr.com/people/the-author/");
}

TEST_F(FormTest, WindowOperationsReachTheControls)
{
    Form->SetLabel1Caption("150");
    Form->SetLabel3Caption("1329");
    Form->SetLabel4Caption("12");
    Form->SetStatusText("Processing photo 3/10");
    Form->SetStopEnabled(true);
    Form->SetExportEnabled(true);
    Form->CBL3->setChecked(false);
    Form->CBSimil->setChecked(true);
    // Both values lie outside the range of their fields and are moved to the nearest limit instead
    // of being refused: 999 becomes 500 and 0 becomes 1.
    Form->SetNPhotoValue(999);
    Form->SetStartFromValue(0);

    EXPECT_EQ(Form->Label1->text(), QStringLiteral("150"));
    EXPECT_EQ(Form->Label3->text(), QStringLiteral("1329"));
    EXPECT_EQ(Form->Label4->text(), QStringLiteral("12"));
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QStringLiteral("Processing photo 3/10"));
    EXPECT_TRUE(Form->BTStop->isEnabled());
    EXPECT_TRUE(Form->BTExport->isEnabled());
    // FilterChecked counts from 1, so unchecking CBL3 shows as the third value. The other three
    // stay true, which would reveal a number mapped to the wrong box.
    EXPECT_EQ((std::vector<bool>{Form->FilterChecked(1), Form->FilterChecked(2), Form->FilterChecked(3),
                                 Form->FilterChecked(4)}),
              (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(Form->SimilarChecked());
    EXPECT_EQ(Form->NPhotoValue(), 500);
    EXPECT_EQ(Form->StartFromValue(), 1);
    EXPECT_EQ(Form->Caption(), "Quillmark - 1.4.6");
}

} // namespace
