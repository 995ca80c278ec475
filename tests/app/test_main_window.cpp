/*
 * Checks the main window as a user meets it: captions, layout, focus order, the cleaning of typed
 * text, and loading and saving of the user's data. Most tests share a fixture that builds a window
 * over a temporary data folder, records message boxes and stops the start-up timers, so a test
 * writes its files first and then calls the start-up step itself. Input goes in through the named
 * controls, and results are read from the controls, the window's own accessors, the recorded boxes
 * or User.dat on disk. Tests about focus need the window shown and active first, since the fields
 * are cleaned when focus leaves them. Tests of translations and of the legend icons build windows
 * of their own, because captions and icons are settled during construction.
 */
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "QtPrinting.h"
#include "app/IntSpinEdit.h"
#include "app/MainWindow.h"
#include "base/Errors.h"
#include "base/Settings.h"
#include "base/Translation.h"
#include "tests/support/FileMode.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowControls.h"

namespace {

// A GroupInfo.txt with one group: its name in brackets, the award text, an empty line where a
// refinement could stand, then the three limits, the last being "-" for none. The "#" line is not
// counted as a group, so start-up reports 1.
const char* const OneGroup = "# awards\r\n[Group A]\r\nAWARD-A\r\n\r\n3\r\n2\r\n-\r\n";
// The box expected when User.dat has content but leaves the user id empty. It is compared whole,
// line breaks included, so a change to the program's wording has to be made here too.
const char* const UserIdPrompt =
    "Please insert your user ID\r\n\r\nNOTE: the user ID is something like 12345678@N90\r\n"
    "Flickr shows yours, once you are signed in there, under \"Useful Values\" on any page of its API Explorer, "
    "such as https://www.flickr.com/services/api/explore/flickr.test.login";

// Fields not set here keep the defaults of base::Settings. AuthorPageUrl is repeated literally in
// the test that clicks the author link, so the two must change together.
base::Settings TestSettings()
{
    base::Settings settings;
    settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
    settings.AuthorPageUrl = "https://www.flickr.com/people/the-author/";
    return settings;
}

// The real window over a data folder of the test's own, with message boxes recorded instead
// of shown and the start-up timers held back so each test runs the handlers itself.
class MainWindowTest : public testing::Test {
protected:
    // The window is built here and not in the constructor, when the folder and the box recorder
    // already exist. Its timers are stopped before the event loop gets a turn, so neither can fire
    // between construction and the test's own calls.
    void SetUp() override
    {
        m_mainWindow = std::make_unique<app::MainWindow>(TestSettings(), m_data.Folder());
        StopStartupTimers(*m_mainWindow);
    }

    // Focus moves between fields only in an active window, so tests that depend on entering or
    // leaving a field call this first. The ASSERT leaves just this function: on failure the
    // calling test is marked failed but still runs on.
    void ShowAndActivate()
    {
        m_mainWindow->show();
        m_mainWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_mainWindow.get()));
    }

    bool StartEnabled() const { return Control<QPushButton>(*m_mainWindow, "startButton")->isEnabled(); }

    // The order of these members matters: they are destroyed from last to first, so the window
    // goes while its data folder and the box recorder still exist.
    TempFolder m_data;
    RecordedMessageBoxes m_boxes;
    // A second name for the recorder's own list, not a copy: clearing it clears what the recorder
    // holds. It must be declared after m_boxes, to which it is bound.
    std::vector<std::string>& m_messages = m_boxes.Messages;
    std::unique_ptr<app::MainWindow> m_mainWindow;
};

// Compares the untouched window, before any data is loaded, with the complete design. The panels
// tile it: widths 225 + 98 + 282 give 605, and heights 120 + 89 give 209. The status bar begins at
// 208, one pixel over the panels, and with its 19 pixels ends at the window's height of 227.
TEST_F(MainWindowTest, ControlsStartAsTheWindowIsDesigned)
{
    // Geometry is x, y, width and height within the parent, so moving a panel leaves the rows of
    // its children alone. A Text of nullptr means the text is not compared, while "" demands an
    // empty one. Enabled is the state before start-up: Start waits for the data, and the photo
    // address waits for "Single photo".
    const struct {
        const char* Name;
        const char* Parent;
        QRect Geometry;
        const char* Text;
        bool Enabled;
    } controls[] = {
        {"albumPanel", "mainWindow", {0, 0, 225, 209}, nullptr, true},
        {"albumRadio", "albumPanel", {8, 8, 113, 17}, "Personal album", true},
        {"userIdLabel", "albumPanel", {40, 36, 81, 13}, "User ID", true},
        {"userIdEdit", "albumPanel", {128, 32, 88, 21}, "00000000@N00", true},
        {"photosToCheckLabel", "albumPanel", {40, 64, 120, 13}, "Photos to check", true},
        {"photosToCheckEdit", "albumPanel", {168, 61, 49, 22}, "10", true},
        {"startFromLabel", "albumPanel", {40, 93, 120, 13}, "Start from", true},
        {"startFromEdit", "albumPanel", {168, 89, 49, 22}, "1", true},
        {"modeSeparator", "albumPanel", {12, 128, 201, 2}, nullptr, true},
        {"singlePhotoRadio", "albumPanel", {8, 144, 113, 17}, "Single photo", true},
        {"photoAddressLabel", "albumPanel", {48, 172, 73, 13}, "Photo ID", false},
        {"photoAddressEdit", "albumPanel", {128, 168, 88, 21}, "", false},
        {"optionsPanel", "mainWindow", {225, 0, 98, 120}, nullptr, true},
        {"optionsLabel", "optionsPanel", {1, 3, 96, 13}, "Options", true},
        {"similarCheck", "optionsPanel", {4, 26, 90, 17}, "Similar", true},
        {"rereadCheck", "optionsPanel", {4, 50, 90, 17}, "Re-read all", true},
        {"keyButton", "optionsPanel", {12, 72, 74, 21}, "Flickr key...", true},
        {"preferencesButton", "optionsPanel", {12, 96, 74, 21}, "Preferences...", true},
        {"runPanel", "mainWindow", {225, 120, 98, 89}, nullptr, true},
        {"startButton", "runPanel", {12, 16, 74, 21}, "Start", false},
        {"stopButton", "runPanel", {12, 58, 74, 21}, "Stop", false},
        {"filtersPanel", "mainWindow", {323, 0, 282, 120}, nullptr, true},
        {"filtersLabel", "filtersPanel", {1, 3, 279, 13}, "Filters", true},
        {"passedStar", "filtersPanel", {6, 23, 17, 17}, nullptr, true},
        {"passedFilter", "filtersPanel", {28, 24, 145, 17}, "Passed", true},
        {"secondChanceStar", "filtersPanel", {6, 47, 17, 17}, nullptr, true},
        {"secondChanceFilter", "filtersPanel", {28, 48, 145, 17}, "Second chance", true},
        {"lastChanceStar", "filtersPanel", {6, 71, 17, 17}, nullptr, true},
        {"lastChanceFilter", "filtersPanel", {28, 72, 145, 17}, "Last chance", true},
        {"failedStar", "filtersPanel", {6, 95, 17, 17}, nullptr, true},
        {"failedFilter", "filtersPanel", {28, 96, 145, 17}, "Forget it", true},
        {"exportButton", "filtersPanel", {200, 88, 74, 21}, "Export", false},
        {"infoPanel", "mainWindow", {323, 120, 282, 89}, nullptr, true},
        {"infoLabel", "infoPanel", {1, 3, 279, 13}, "Info", true},
        {"photoTotalCaption", "infoPanel", {8, 24, 120, 13}, "Photos in the album:", true},
        {"photoTotalLabel", "infoPanel", {132, 24, 40, 13}, "0", true},
        {"commentTotalCaption", "infoPanel", {8, 40, 120, 13}, "Total comments:", true},
        {"commentTotalLabel", "infoPanel", {132, 40, 40, 13}, "0", true},
        {"awardTotalCaption", "infoPanel", {8, 56, 120, 13}, "Awards from groups:", true},
        {"awardTotalLabel", "infoPanel", {132, 56, 40, 13}, "0", true},
        {"authorLink", "infoPanel", {198, 70, 80, 16}, nullptr, true},
        {"statusBar", "mainWindow", {0, 208, 605, 19}, nullptr, true},
    };
    for (const auto& c : controls) {
        // The search goes through all levels below the window, so a control in the wrong panel is
        // still found here and is then reported by the parent check. The ASSERT guards the pointer
        // used in the lines after it.
        auto* widget = m_mainWindow->findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(widget, nullptr) << c.Name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.Parent)) << c.Name;
        EXPECT_EQ(widget->geometry(), c.Geometry) << c.Name;
        EXPECT_EQ(widget->isEnabled(), c.Enabled) << c.Name;
        if (!c.Text)
            continue;
        // The classes have no common text function, so each kind is tried in turn; QAbstractButton
        // covers push buttons, check boxes and radio buttons alike. A widget of another kind would
        // leave the text empty and fail against any caption in the table.
        QString text;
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

    EXPECT_EQ(m_mainWindow->windowTitle(), QStringLiteral("Quillmark - 1.4.6"));
    EXPECT_EQ(m_mainWindow->size(), QSize(605, 227));
    // Equal smallest and largest sizes are what keep the user from resizing the window; the
    // missing maximize button goes with that.
    EXPECT_EQ(m_mainWindow->minimumSize(), m_mainWindow->maximumSize());
    EXPECT_FALSE(m_mainWindow->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(m_mainWindow->pos(), QPoint(100, 100));
    EXPECT_TRUE(Control<QRadioButton>(*m_mainWindow, "albumRadio")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(*m_mainWindow, "similarCheck")->isChecked());
    for (QCheckBox* filter :
         {Control<QCheckBox>(*m_mainWindow, "passedFilter"), Control<QCheckBox>(*m_mainWindow, "secondChanceFilter"),
          Control<QCheckBox>(*m_mainWindow, "lastChanceFilter"), Control<QCheckBox>(*m_mainWindow, "failedFilter")})
        EXPECT_TRUE(filter->isChecked()) << filter->objectName().toStdString();
    // The table skips this label's text, so here it must at least not be empty.
    EXPECT_FALSE(Control<QLabel>(*m_mainWindow, "authorLink")->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(*m_mainWindow, "authorLink")->font().bold());
    EXPECT_TRUE(Control<QLabel>(*m_mainWindow, "authorLink")->font().underline());
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "authorLink")->font().pointSize(), 10);
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "authorLink")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "userIdLabel")->font().pointSize(), 8);
    // A stopped timer still reports its interval, so these hold although the fixture has stopped
    // both. With 250 ms against 1000 ms, the update check comes due before the start-up step.
    EXPECT_EQ(Control<QTimer>(*m_mainWindow, "startupTimer")->interval(), 1000);
    EXPECT_EQ(Control<QTimer>(*m_mainWindow, "updateCheckTimer")->interval(), 250);
}

// "Photos in the album :" put a blank before its colon, and two captions below it did too.
TEST(WindowCreation, NoBlankBeforeAColonInEitherLanguage)
{
    // "C" stands for the untranslated English captions. Both languages go through the same steps,
    // so a blank brought in by a translation is caught as well as one in the source text.
    for (const char* language : {"C", "it_IT"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(base::LoadTranslation(QUILLMARK_PROGRAM_DIR, language), std::nullopt);
        TempFolder data;
        app::MainWindow form(TestSettings(), data.Folder());
        StopStartupTimers(form);
        // The captions were looked up during construction and stay as they are, so the catalogue
        // can go at once. Unloading it before the checks keeps later tests in English whatever the
        // checks find.
        base::UnloadTranslation();

        // Labels and buttons are gone through by class and not by name, so a control added later
        // is covered without a change here.
        for (QLabel* label : form.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(QStringLiteral(" :"))) << label->text().toStdString();
        for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().contains(QStringLiteral(" :"))) << button->text().toStdString();
        // Shows that the catalogue was really in use. Without this, the second pass could look at
        // English captions again and still succeed.
        if (std::string(language) == "it_IT") {
            EXPECT_EQ(Control<QLabel>(form, "photoTotalCaption")->text().toStdString(), "Foto nell'album:");
        }
    }
}

// The program's icon on the window and its boxes, in the sizes a desktop asks for, and the
// window's font in the boxes too: a dialog is a window of its own that inherits neither.
TEST_F(MainWindowTest, WindowAndItsBoxesShareIconAndFont)
{
    const QList<QSize> sizes = m_mainWindow->windowIcon().availableSizes();
    for (const int size : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;

    // Dialog and label are given no font or icon here, so whatever they show comes from what the
    // program set up. The label stands for the text of a box, since it is the box's text that has
    // to match the window.
    QDialog box(m_mainWindow.get());
    QLabel text(QStringLiteral("Quillmark"), &box);
    // QFontInfo tells which font is really used after matching, not merely which was asked for;
    // the point size is compared as requested.
    EXPECT_EQ(QFontInfo(text.font()).family(), QFontInfo(m_mainWindow->font()).family());
    EXPECT_EQ(text.font().pointSize(), m_mainWindow->font().pointSize());
    EXPECT_FALSE(box.windowIcon().isNull());
}

// The photo address field shows a few characters: the whole address on hovering.
TEST_F(MainWindowTest, ThePhotoAddressShowsWholeInItsTooltip)
{
    // The text is set without focus and in album mode, where the field is disabled. The tooltip
    // must therefore follow the text itself and not wait for the field to be left.
    const QString address = QStringLiteral("https://www.flickr.com/photos/someone/53719264123");
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setText(address);
    EXPECT_EQ(Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->toolTip(), address);
}

// What the clean-up empties is explained, a photo's number alone above all; an address is not.
TEST_F(MainWindowTest, APhotoAddressThatIsNotOneIsExplained)
{
    // The explanation comes when the field is left, so the window has to be active, and "Single
    // photo" has to be chosen because a disabled field takes no focus.
    ShowAndActivate();
    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();
    // The common end of both messages; the table puts the typed text in front of it.
    const std::string hint = "\"Photo ID\" takes the address your browser shows for the photo, such as "
                             "https://www.flickr.com/photos/<user>/<photo id>; the photo's number alone is not "
                             "enough.";
    // The typed text is quoted without its outer blanks: " 53719264123 " appears as "53719264123".
    // A field of blanks alone counts as empty and brings no box, just as a proper address does.
    const struct {
        const char* Typed;
        std::vector<std::string> Messages;
    } cases[] = {
        {" 53719264123 ", {"This is not the address of a photo's page on Flickr:\r\n53719264123\r\n\r\n" + hint}},
        {"flickr photo", {"This is not the address of a photo's page on Flickr:\r\nflickr photo\r\n\r\n" + hint}},
        {"https://www.flickr.com/photos/someone/53719264123", {}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The recorder gathers boxes over the whole test, so without this a case would also see
        // those of the cases before it.
        m_messages.clear();
        QLineEdit* field = Control<QLineEdit>(*m_mainWindow, "photoAddressEdit");
        field->setFocus(Qt::TabFocusReason);
        field->setText(QString::fromLatin1(c.Typed));
        // Handing the focus on is what makes the program check the field. It also leaves the field
        // without focus, so that the next case enters it anew.
        Control<QCheckBox>(*m_mainWindow, "similarCheck")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(m_messages, c.Messages);
    }
}

// With "Single photo" chosen and no address, Start scanned the album of a user id the user had
// switched away from.
TEST_F(MainWindowTest, SinglePhotoWithoutAddressSaysWhatToPaste)
{
    // With a group file and a saved user id, an album run would have all it needs. That makes the
    // test telling: Start has to refuse because of the chosen mode, not because data is missing.
    m_data.Write("GroupInfo.txt", OneGroup);
    m_data.Write("User.dat", "UserID=12345678@N90\r\n");
    m_mainWindow->LoadStartupDataOrQuit();
    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();

    // click() runs the handler before it returns, so the box and the states of the buttons can be
    // checked directly, without waiting.
    Control<QPushButton>(*m_mainWindow, "startButton")->click();

    EXPECT_EQ(m_messages, std::vector<std::string>{"Paste the address of the photo's page into \"Photo ID\", as "
                                                   "your browser shows it, such as "
                                                   "https://www.flickr.com/photos/<user>/<photo id>"});
    // Start enabled and Stop disabled mean that no run was begun and that the user can paste an
    // address and try again.
    EXPECT_TRUE(StartEnabled());
    EXPECT_FALSE(Control<QPushButton>(*m_mainWindow, "stopButton")->isEnabled());
}

// Captions are translated while the window is built, and remain so once the catalogue is gone. One
// control of each kind is checked, along with a caption the catalogue lacks and texts that are
// empty by design.
TEST(WindowCreation, TranslatesTheCaptionsOnce)
{
    ASSERT_EQ(base::LoadTranslation(QUILLMARK_CAPTIONS_DIR, "it_IT"), std::nullopt);
    TempFolder data;
    app::MainWindow form(TestSettings(), data.Folder());
    StopStartupTimers(form);
    // Done before the checks: what they read must be stored in the controls, not looked up at the
    // time of reading.
    base::UnloadTranslation();

    EXPECT_EQ(Control<QPushButton>(form, "startButton")->text().toStdString(), "Avvia");
    EXPECT_EQ(Control<QLabel>(form, "photosToCheckLabel")->text().toStdString(), "Foto da controllare");
    EXPECT_EQ(Control<QRadioButton>(form, "albumRadio")->text().toStdString(), "Album utente");
    EXPECT_EQ(Control<QCheckBox>(form, "similarCheck")->text().toStdString(), "Simili");
    EXPECT_EQ(Control<QLabel>(form, "authorLink")->text().toStdString(), "Su Flickr");
    EXPECT_EQ(Control<QPushButton>(form, "stopButton")->text().toStdString(), "Stop"); // no translation: stays English
    // Empty texts are not looked up: the catalogue's header is the translation of "".
    EXPECT_EQ(Control<QLabel>(form, "passedStar")->text().toStdString(), "");
    // The address field starts empty too, so the catalogue's header must not turn up in it either.
    EXPECT_EQ(form.PhotoAddress(), "");
}

// The fixture's window has its timers stopped, so a second one is needed to see the state
// construction leaves. The event loop does not run in between, so neither timer can have fired by
// the time it is checked.
TEST_F(MainWindowTest, TimersRunWhenTheWindowIsCreated)
{
    app::MainWindow fresh(TestSettings(), m_data.Folder());
    EXPECT_TRUE(Control<QTimer>(fresh, "startupTimer")->isActive());
    EXPECT_TRUE(Control<QTimer>(fresh, "updateCheckTimer")->isActive());
    StopStartupTimers(fresh);
}

// Walks the Tab order once round, from the field that has focus at first until it returns there.
// Matching the whole list shows both the order and that no other control takes a stop in between.
TEST_F(MainWindowTest, FocusBeginsInPhotoCountInDesignedOrder)
{
    ShowAndActivate();
    EXPECT_EQ(QApplication::focusWidget(), Control<app::IntSpinEdit>(*m_mainWindow, "photosToCheckEdit"));

    // Enabled here so that the walk passes every control of the order.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setEnabled(true);
    // Tab passes over disabled controls, and without a start-up or a run these three buttons would
    // be off and missing from the walk.
    m_mainWindow->SetStartEnabled(true);
    m_mainWindow->SetStopEnabled(true);
    m_mainWindow->SetExportEnabled(true);
    // The list starts with the control after the photo count and ends with the photo count itself,
    // so its 16 entries take 16 presses of Tab. "Single photo" is absent because Tab enters a
    // group of radio buttons at the checked one, here albumRadio.
    const std::vector<QWidget*> expected = {Control<app::IntSpinEdit>(*m_mainWindow, "startFromEdit"),
                                            Control<QLineEdit>(*m_mainWindow, "userIdEdit"),
                                            Control<QLineEdit>(*m_mainWindow, "photoAddressEdit"),
                                            Control<QRadioButton>(*m_mainWindow, "albumRadio"),
                                            Control<QPushButton>(*m_mainWindow, "startButton"),
                                            Control<QPushButton>(*m_mainWindow, "stopButton"),
                                            Control<QCheckBox>(*m_mainWindow, "passedFilter"),
                                            Control<QCheckBox>(*m_mainWindow, "secondChanceFilter"),
                                            Control<QCheckBox>(*m_mainWindow, "lastChanceFilter"),
                                            Control<QCheckBox>(*m_mainWindow, "failedFilter"),
                                            Control<QPushButton>(*m_mainWindow, "exportButton"),
                                            Control<QCheckBox>(*m_mainWindow, "similarCheck"),
                                            Control<QCheckBox>(*m_mainWindow, "rereadCheck"),
                                            Control<QPushButton>(*m_mainWindow, "keyButton"),
                                            Control<QPushButton>(*m_mainWindow, "preferencesButton"),
                                            Control<app::IntSpinEdit>(*m_mainWindow, "photosToCheckEdit")};
    std::vector<QWidget*> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The key goes to whichever control has the focus now, as a real key press would, so each
        // step starts from where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

// Goes from album to single photo and back. The fields of the mode not chosen are disabled
// together with their labels; the return empties the address but keeps the numbers and the user
// id.
TEST_F(MainWindowTest, ModeSwitchEnablesOneSetAndEmptiesAddress)
{
    // Values other than the initial 10 and 1, so that a switch which reset the fields would show
    // at the end.
    m_mainWindow->SetPhotosToCheck(42);
    m_mainWindow->SetStartFrom(7);

    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();
    for (QWidget* w : std::initializer_list<QWidget*>{Control<QLabel>(*m_mainWindow, "photoAddressLabel"),
                                                      Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{Control<QLineEdit>(*m_mainWindow, "userIdEdit"),
                                                      Control<QLabel>(*m_mainWindow, "userIdLabel"),
                                                      Control<app::IntSpinEdit>(*m_mainWindow, "photosToCheckEdit"),
                                                      Control<QLabel>(*m_mainWindow, "photosToCheckLabel"),
                                                      Control<app::IntSpinEdit>(*m_mainWindow, "startFromEdit"),
                                                      Control<QLabel>(*m_mainWindow, "startFromLabel")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Text for the way back to remove; on an empty field the check of PhotoAddress() would prove
    // nothing.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")
        ->setText(QStringLiteral("http://www.flickr.com/photos/someone/123"));
    Control<QRadioButton>(*m_mainWindow, "albumRadio")->click();
    EXPECT_TRUE(Control<QRadioButton>(*m_mainWindow, "albumRadio")->isChecked());
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "");
    for (QWidget* w : std::initializer_list<QWidget*>{Control<QLabel>(*m_mainWindow, "photoAddressLabel"),
                                                      Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{Control<QLineEdit>(*m_mainWindow, "userIdEdit"),
                                                      Control<QLabel>(*m_mainWindow, "userIdLabel"),
                                                      Control<app::IntSpinEdit>(*m_mainWindow, "photosToCheckEdit"),
                                                      Control<QLabel>(*m_mainWindow, "photosToCheckLabel"),
                                                      Control<app::IntSpinEdit>(*m_mainWindow, "startFromEdit"),
                                                      Control<QLabel>(*m_mainWindow, "startFromLabel")})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The numbers set at the start have survived being disabled and enabled again.
    EXPECT_EQ(m_mainWindow->PhotosToCheck(), 42);
    EXPECT_EQ(m_mainWindow->StartFrom(), 7);
    EXPECT_EQ(m_mainWindow->UserId(), "00000000@N00");
}

// Each field is filled and then left by moving the focus, and the cleaned text is read through the
// window's accessors. The last part takes the focus away by another window instead, which must
// leave the text alone.
TEST_F(MainWindowTest, LeavingTheTextBoxesCleansThem)
{
    ShowAndActivate();
    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();

    // Choosing "Single photo" has disabled the user id, and a disabled field cannot take the
    // focus. Enabling it by hand lets one test go through both fields.
    Control<QLineEdit>(*m_mainWindow, "userIdEdit")->setEnabled(true);
    Control<QLineEdit>(*m_mainWindow, "userIdEdit")->setFocus(Qt::TabFocusReason);
    // Expected to become "12345678@N90": the blank in front and the semicolon go, and the "n"
    // after the "@" is made a capital.
    Control<QLineEdit>(*m_mainWindow, "userIdEdit")->setText(QStringLiteral(" 12345678@n90;"));
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_mainWindow->UserId(), "12345678@N90");

    // The address ends after the photo's number, so "/in/pool/" and the blanks go. Scheme and user
    // name are put in small letters: "HTTP" becomes "http" and "Someone" becomes "someone".
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")
        ->setText(QStringLiteral(" HTTP://www.flickr.com/photos/Someone/123/in/pool/ "));
    Control<QCheckBox>(*m_mainWindow, "similarCheck")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "http://www.flickr.com/photos/someone/123");
    // A short link keeps its id's case.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setFocus(Qt::TabFocusReason);
    // Only the host changes its letters, from "Flic.kr" to "flic.kr"; the closing slash and the
    // blanks are dropped. In small letters "brXijP" would be a different id.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setText(QStringLiteral(" https://Flic.kr/p/brXijP/ "));
    Control<QCheckBox>(*m_mainWindow, "similarCheck")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "https://flic.kr/p/brXijP");

    // Switching to another window is not leaving the field: a half-typed address survives.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setFocus(Qt::TabFocusReason);
    // Not yet an address, so the clean-up run on leaving the field would empty it; that the text
    // is still there afterwards shows the clean-up did not run.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setText(QStringLiteral("http://www.fl"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "http://www.fl");
}

// The id is kept as soon as the field is left, the rest of User.dat as it was: a run cancelled at
// its sign-in, or a window closed before any run, does not lose it.
TEST_F(MainWindowTest, LeavingTheUserIdKeepsItInUserDat)
{
    // The start-up step is not called here, so the id has to be saved by leaving the field alone,
    // without a loaded User.dat or a run.
    ShowAndActivate();
    QLineEdit* userId = Control<QLineEdit>(*m_mainWindow, "userIdEdit");
    userId->setFocus(Qt::TabFocusReason);
    Control<QCheckBox>(*m_mainWindow, "similarCheck")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(std::filesystem::exists(m_data.File("User.dat"))); // the placeholder is no id

    // Written after the window was built and never loaded by the test, so the tokens expected
    // below can come only from the file as it stands when the id is saved. Saving from memory
    // alone would lose them.
    m_data.Write("User.dat", "UserID=\r\nToken=721-token\r\nOAuthToken=o-1\r\nOAuthTokenSecret=s-1\r\n");
    userId->setFocus(Qt::TabFocusReason);
    userId->setText(QStringLiteral(" 12345678@n90"));
    Control<QCheckBox>(*m_mainWindow, "similarCheck")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_data.Read("User.dat"),
              "UserID=12345678@N90\r\nToken=721-token\r\nOAuthToken=o-1\r\nOAuthTokenSecret=s-1\r\n");
    // The file holds sign-in tokens, so it is readable and writable by its owner and by nobody
    // else.
    EXPECT_EQ(FileMode(m_data.File("User.dat")), 0600u);
}

// The shortcut must select the text without typing into it, and the plain key must still reach the
// field as a letter.
TEST_F(MainWindowTest, CtrlASelectsThePhotoAddressAndAAloneTypes)
{
    ShowAndActivate();
    Control<QRadioButton>(*m_mainWindow, "singlePhotoRadio")->click();
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setFocus(Qt::TabFocusReason);
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setText(QStringLiteral("http://www.flickr.com/photos/x/1"));
    // The cursor is put inside the text with nothing selected, so the selection found later is the
    // work of the shortcut.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->setCursorPosition(3);

    // Shift is held as well, so the shortcut has to work with this extra key down.
    QTest::keyClick(Control<QLineEdit>(*m_mainWindow, "photoAddressEdit"), Qt::Key_A,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->selectedText(),
              Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->text());
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "http://www.flickr.com/photos/x/1");

    // Drops the selection and puts the cursor at the end. With the text still selected, the letter
    // typed next would replace the address instead of being added to it.
    Control<QLineEdit>(*m_mainWindow, "photoAddressEdit")->end(false);
    QTest::keyClick(Control<QLineEdit>(*m_mainWindow, "photoAddressEdit"), Qt::Key_A);
    EXPECT_EQ(m_mainWindow->PhotoAddress(), "http://www.flickr.com/photos/x/1a");
}

// Runs the start-up step over several forms of User.dat. A missing or empty file leaves the
// placeholder id without a word, while a file that has lines but no id empties the field and
// brings the prompt.
TEST_F(MainWindowTest, StartUpRestoresSettingsFromProgramFolder)
{
    // Names in the file are matched whatever their capitals, and a line is split at its first "=":
    // "TOKEN=a=b" gives the token "a=b". Prompt tells whether the box asking for the user id is
    // expected.
    const struct {
        const char* Name;
        const char* UserDat; // nullptr: no file
        const char* UserId;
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
    // Reading these by mistake would show: the group's name lacks its closing bracket, and the id
    // differs from those in the table.
    elsewhere.Write("GroupInfo.txt", "[broken\r\n");
    elsewhere.Write("User.dat", "UserID=decoy\r\n");
    // The working directory belongs to the whole test program, so it is remembered here and put
    // back after the loop. The checks in the loop are EXPECTs, which do not leave the test, so a
    // failed one does not skip that step.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Folder, window and recorder are new for each case, so no id, token or box is carried
        // over from the one before.
        TempFolder data;
        data.Write("GroupInfo.txt", OneGroup);
        if (c.UserDat)
            data.Write("User.dat", c.UserDat);
        app::MainWindow form(TestSettings(), data.Folder());
        StopStartupTimers(form);
        RecordedMessageBoxes boxes;

        form.LoadStartupDataOrQuit();

        EXPECT_EQ(form.DataFolder(), data.Folder());
        EXPECT_EQ(form.Groups().GroupCount(), 1);
        EXPECT_EQ(Control<QStatusBar>(form, "statusBar")->currentMessage(),
                  QStringLiteral("The list contains 1 groups"));
        EXPECT_EQ(form.UserId(), c.UserId);
        EXPECT_EQ(form.SignIns().FrobToken(), c.Token);
        // Compares the whole list, so a case without a prompt also fails on any other box.
        EXPECT_EQ(boxes.Messages, c.Prompt ? std::vector<std::string>{UserIdPrompt} : std::vector<std::string>{});
        // Start becomes available once the data is loaded, even when the user id is empty; Stop
        // and Export have nothing to act on before a run.
        EXPECT_TRUE(Control<QPushButton>(form, "startButton")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(form, "stopButton")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(form, "exportButton")->isEnabled());
        EXPECT_FALSE(Control<QTimer>(form, "startupTimer")->isActive());
    }
    std::filesystem::current_path(previous);
}

// Called directly the start-up step raises; run by its timer, its error goes to the error box
// without unwinding through Qt: a later receiver of the same timeout still runs.
TEST_F(MainWindowTest, UnreadableSettingsEndStartUpWithTheError)
{
    // The group file is in order, so the step gets past it and the error can only concern
    // User.dat.
    m_data.Write("GroupInfo.txt", OneGroup);
    std::filesystem::create_directory(m_data.File("User.dat")); // exists, but cannot be read as a file

    // A missing User.dat is accepted, but one that exists and cannot be read is an error. Start
    // stays disabled, since the data was not loaded.
    EXPECT_THROW(m_mainWindow->LoadStartupDataOrQuit(), base::FileError);
    EXPECT_FALSE(StartEnabled());

    QTimer* startup = Control<QTimer>(*m_mainWindow, "startupTimer");
    // The same step once more, now started by its timer. The error must end up in the recorded
    // error box and not pass out of the handler.
    EXPECT_TRUE(FireThroughTheEventLoop(*startup));
    ASSERT_EQ(m_boxes.Errors.size(), 1u);
    EXPECT_NE(m_boxes.Errors[0].find("User.dat"), std::string::npos) << m_boxes.Errors[0];
    // The timer must not stay active, or the same error would come back at each interval.
    EXPECT_FALSE(startup->isActive());
    EXPECT_FALSE(StartEnabled());
}

// The window is shown first, so that being invisible afterwards means it was closed and not merely
// that it was never opened.
TEST_F(MainWindowTest, MissingGroupFileEndsTheProgram)
{
    m_data.Write("User.dat", "UserID=12345678@N90\r\n");
    ShowAndActivate();

    m_mainWindow->LoadStartupDataOrQuit();

    EXPECT_EQ(m_messages, std::vector<std::string>{"Unable to find the GroupInfo.txt file"});
    EXPECT_FALSE(m_mainWindow->isVisible());
    EXPECT_FALSE(StartEnabled());
    // User.dat holds another id, yet the field still shows the placeholder: start-up ends at the
    // missing group file before it takes over the user's data.
    EXPECT_EQ(m_mainWindow->UserId(), "00000000@N00");
}

// Saving joins two sources: the user id as it stands in the field, and the tokens kept from the
// file or replaced since.
TEST_F(MainWindowTest, SavingWritesTheFieldAndTheKeptTokens)
{
    m_data.Write("GroupInfo.txt", OneGroup);
    m_data.Write("User.dat", "UserID=00000000@N00\r\nToken=721-token\r\nOAuthToken=o-1\r\nOAuthTokenSecret=s-1\r\n");
    m_mainWindow->LoadStartupDataOrQuit();
    // Set without focus, so leaving the field plays no part: the id can reach the file only
    // through Save() reading the field.
    Control<QLineEdit>(*m_mainWindow, "userIdEdit")->setText("12345678@N90");

    // Replaces the one token; the two OAuth values loaded at start-up must be written back
    // unchanged.
    m_mainWindow->SignIns().KeepFrobToken("721-new");
    m_mainWindow->SignIns().Save();

    EXPECT_EQ(m_data.Read("User.dat"),
              "UserID=12345678@N90\r\nToken=721-new\r\nOAuthToken=o-1\r\nOAuthTokenSecret=s-1\r\n");
    EXPECT_EQ(FileMode(m_data.File("User.dat")), 0600u);
}

// The field scrolls a text that does not fit so that its end shows: "53719264@N07" read as
// "3719264@N07". A field of room to spare in the same font shows where an unscrolled text's
// cursor stands.
TEST_F(MainWindowTest, AUserIdOfTheUsualFormFitsItsField)
{
    QLineEdit* userId = Control<QLineEdit>(*m_mainWindow, "userIdEdit");
    // A child of the same panel, so that it lies in the same surroundings as the real field. As a
    // local object it is destroyed before the window and takes itself off the panel's list of
    // children, so it is not deleted twice.
    QLineEdit roomy(Control<QFrame>(*m_mainWindow, "albumPanel"));
    roomy.setFont(userId->font());
    roomy.resize(400, userId->height());
    // Gives the cursor's horizontal place within the field. Where the text fits, the narrow and
    // the roomy field agree; where it is scrolled, the narrow field's cursor stands further left.
    const auto cursorX = [](QLineEdit& field, const QString& text) {
        field.setText(text); // the cursor at the end, as the start-up leaves it
        field.grab();        // the field works out its scrolling as it paints
        return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    for (const char* id : {"53719264@N07", "00000000@N00"})
        EXPECT_EQ(cursorX(*userId, id), cursorX(roomy, id)) << id << " in " << userId->font().toString().toStdString();
    // Keeps the text legible: without this limit, a font made tiny would fit the field and pass.
    EXPECT_GE(QFontInfo(userId->font()).pixelSize(), 8);
}

// The legend stars are the report's icons from the data folder; their corners must let the
// panel show through instead of white squares.
TEST(LegendStars, StandOnATransparentGround)
{
    // The program's real data folder and not a temporary one, since the icons are what is tested.
    app::MainWindow window(TestSettings(), std::string(QUILLMARK_DATA_DIR) + "/");
    StopStartupTimers(window);
    for (const char* name : {"passedStar", "secondChanceStar", "lastChanceStar", "failedStar"}) {
        SCOPED_TRACE(name);
        const QImage picture = Control<QLabel>(window, name)->pixmap().toImage();
        // Stops here if the picture is missing or has another size, because the corners below
        // assume 17 pixels each way, numbered 0 to 16.
        ASSERT_EQ(picture.size(), QSize(17, 17));
        for (const QPoint corner : {QPoint(0, 0), QPoint(16, 0), QPoint(0, 16), QPoint(16, 16)})
            EXPECT_EQ(picture.pixelColor(corner).alpha(), 0);
        // A point near the middle must be fully opaque; otherwise an entirely transparent picture
        // would pass the check of the corners.
        EXPECT_EQ(picture.pixelColor(8, 9).alpha(), 255);
    }
}

TEST_F(MainWindowTest, AuthorLinkOpensTheAuthorPage)
{
    // In place before the click, so that the address goes to the recorder and not to a browser. It
    // ends each recorded address with a line break, hence the one in the expected text.
    OpenRecorder recorder;
    ShowAndActivate();

    QTest::mouseClick(Control<QLabel>(*m_mainWindow, "authorLink"), Qt::LeftButton);

    EXPECT_EQ(recorder.Opened(1), "https://www.flickr.com/people/the-author/\n");
}

// Covers the functions through which a run reports to the window and reads the user's choices, in
// both directions: values set by call are read from the controls, and boxes ticked by hand are
// read by call.
TEST_F(MainWindowTest, WindowOperationsReachTheControls)
{
    m_mainWindow->ShowPhotoTotal(150);
    m_mainWindow->ShowCommentTotal(1329);
    m_mainWindow->ShowAwardTotal(12);
    m_mainWindow->ShowStatus("Processing photo 3/10");
    m_mainWindow->SetStopEnabled(true);
    m_mainWindow->SetExportEnabled(true);
    Control<QCheckBox>(*m_mainWindow, "lastChanceFilter")->setChecked(false);
    Control<QCheckBox>(*m_mainWindow, "similarCheck")->setChecked(true);
    // 999 is accepted as it is, while 0 lies below the lowest start position and is raised, so
    // StartFrom() gives 1.
    m_mainWindow->SetPhotosToCheck(999);
    m_mainWindow->SetStartFrom(0);

    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "photoTotalLabel")->text(), QStringLiteral("150"));
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "commentTotalLabel")->text(), QStringLiteral("1329"));
    EXPECT_EQ(Control<QLabel>(*m_mainWindow, "awardTotalLabel")->text(), QStringLiteral("12"));
    EXPECT_EQ(Control<QStatusBar>(*m_mainWindow, "statusBar")->currentMessage(),
              QStringLiteral("Processing photo 3/10"));
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "stopButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(*m_mainWindow, "exportButton")->isEnabled());
    using awards::Star;
    // Only the last-chance filter was cleared, so only the third value is false. The extra
    // parentheses are needed because the macro would take the commas inside the braces as
    // separating its arguments.
    EXPECT_EQ((std::vector<bool>{m_mainWindow->IsStarShown(Star::Passed), m_mainWindow->IsStarShown(Star::SecondChance),
                                 m_mainWindow->IsStarShown(Star::LastChance), m_mainWindow->IsStarShown(Star::Failed)}),
              (std::vector<bool>{true, true, false, true}));
    // This is the state of the "Similar" box ticked above: with it on, a group's refinement no
    // longer decides whether a comment is an award.
    EXPECT_TRUE(m_mainWindow->IgnoresRefinements());
    EXPECT_EQ(m_mainWindow->PhotosToCheck(), 999);
    EXPECT_EQ(m_mainWindow->StartFrom(), 1);
    EXPECT_EQ(m_mainWindow->windowTitle().toStdString(), "Quillmark - 1.4.6");
}

} // namespace
