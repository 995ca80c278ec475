/*
 * Runs the main window: it builds the controls, reads the group and rule files, and starts scans,
 * exports, posting and linking on one worker thread, with the update check on a second. Work on
 * those threads reaches the window through m_runView, and the second function given to Start puts
 * the buttons right when the work ends. While m_runThread is busy, the file reloads wait and no
 * scan begins, because the run uses m_groups and m_settings. The latest pool summary is kept here
 * and feeds the Post and Link dialogs and the jobs they start. EndWork must stop and join both
 * threads before the window goes.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "app/Application.h"
#include "app/DesktopNotifier.h"
#include "app/FileChangeWatch.h"
#include "app/InputCleanup.h"
#include "app/IntSpinEdit.h"
#include "app/KeyDialog.h"
#include "app/KeyKeeper.h"
#include "app/LinkDialog.h"
#include "app/MessageBoxes.h"
#include "app/OpenFailureWatch.h"
#include "app/PostDialog.h"
#include "app/Preferences.h"
#include "app/PreferencesDialog.h"
#include "app/QtText.h"
#include "app/SignInBoxes.h"
#include "app/UpdateCheck.h"
#include "app/UserSettings.h"
#include "app/WindowFont.h"
#include "base/DesktopOpen.h"
#include "base/Format.h"
#include "base/Translation.h"
#include "base/Trim.h"
#include "base/Version.h"
#include "groups/GroupList.h"
#include "groups/GroupRulesFile.h"
#include "report/ResultsReport.h"
#include "scan/HandLinks.h"
#include "scan/PostingRun.h"
#include "scan/ScanRun.h"

namespace app {

namespace {

// The panels side by side fill this width: 225 + 98 + 282 = 605.
constexpr int ClientWidth = 605;
// The status bar starts at 208 and is 19 high, so it ends at 227.
constexpr int ClientHeight = 227;

constexpr const char* GroupFileMissing = "Unable to find the GroupInfo.txt file";
constexpr const char* NoGroupsStatus = "GroupInfo.txt defines no group: Start is disabled until it does";
constexpr const char* RulesReadStatus = "GroupRules.txt read: rules for %s groups";

constexpr const char* PhotoAddressPrompt =
    "Paste the address of the photo's page into \"Photo ID\", as your browser shows it, such as "
    "https://www.flickr.com/photos/<user>/<photo id>";

constexpr const char* NotAPhotoPageMessage = "This is not the address of a photo's page on Flickr:";
constexpr const char* PhotoPageHint =
    "\"Photo ID\" takes the address your browser shows for the photo, such as "
    "https://www.flickr.com/photos/<user>/<photo id>; the photo's number alone is not enough.";

constexpr const char* ReportNotOpenedMessage = "Quillmark could not open the report in your browser.\r\n"
                                               "It is saved in this file; open it in a browser yourself:";
constexpr const char* AddressNotOpenedMessage = "Quillmark could not open this address in your browser.\r\n"
                                                "Open it in a browser yourself, on this computer or another:";

// The parent goes last in the constructor call, so T must take its own arguments first and then
// the parent, which owns the control from then on. The geometry counts from the parent's corner: a
// control at {8, 8} on a panel moves with that panel.
template <class T, class... Args>
T* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args)
{
    T* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry)
{
    QFrame* panel = Place<QFrame>(parent, name, geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// The highest position the album fields take; the run fits them to the album's size.
constexpr int MaxAlbumPosition = 9999999;

QLabel* Label(QWidget* parent, const char* name, QRect geometry, const char* caption, Qt::Alignment alignment)
{
    QLabel* label = Place<QLabel>(parent, name, geometry, QString::fromLatin1(caption));
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// A legend star from the report's icons in the data folder; left blank when it is missing.
QLabel* Picture(QWidget* parent, const char* name, QRect geometry, const std::string& file)
{
    QLabel* picture = Place<QLabel>(parent, name, geometry);
    QPixmap pixmap(QString::fromStdString(file));
    if (!pixmap.isNull()) {
        picture->setPixmap(pixmap);
        // The label takes the icon's own size; the width and height passed in hold only while the
        // icon is missing.
        picture->resize(pixmap.size());
    }
    return picture;
}

// Made disabled: a button of this kind waits for a setter such as SetStartEnabled, or for
// ShowPoolControls, to turn it on. The key and preferences buttons are made with Place directly,
// so they work from the start.
QPushButton* Button(QWidget* parent, const char* name, QRect geometry, const char* caption)
{
    QPushButton* button = Place<QPushButton>(parent, name, geometry, QString::fromLatin1(caption));
    button->setEnabled(false);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, QRect geometry, const char* caption, bool checked)
{
    QCheckBox* box = Place<QCheckBox>(parent, name, geometry, QString::fromLatin1(caption));
    box->setChecked(checked);
    return box;
}

// The timer itself repeats at its interval. Its handler makes it fire once by stopping it as the
// first step, before anything that could let further timer events in, such as a message box.
QTimer* OneShotTimer(QObject* parent, const char* name, int interval)
{
    QTimer* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

// The overload with an error code gives false for a path that is missing or can't be examined,
// where the other one could throw. A folder of that name gives false too.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// A key counts as given only when both the key and its secret are in the settings; one without the
// other leaves m_keyGiven false, and StartScan looks for a kept key. The given re-read days are
// held apart because BeginScan overwrites m_settings.RereadDays for each run.
MainWindow::MainWindow(const base::Settings& settings, std::string dataFolder, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_keyGiven(!settings.ApiKey.empty() && !settings.SharedSecret.empty()),
      m_givenRereadDays(settings.RereadDays),
      m_dataFolder(std::move(dataFolder)),
      // User.dat is saved from the run's thread too.
      m_signIns(m_dataFolder + "User.dat", [this] { return m_runView->UserId(); }),
      m_calls(new WindowThreadCalls(this)),
      m_keyKeeper(new KeyKeeper(m_dataFolder, this)),
      m_openFailures(
          new OpenFailureWatch([this](const std::string& address) { RunHandler([&] { ShowOpenFailure(address); }); },
                               this)),
      m_notifier(new DesktopNotifier(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Quillmark - " QUILLMARK_VERSION));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont());

    // The order matters. Tab order and handlers need the controls, NoteRunChoices needs m_runView
    // by the first toggle, and the scan run takes a reference to that view. The sign-ins' function
    // also uses m_runView, so it must not be called before the view is made.
    CreateControls();
    SetupTabOrder();
    ConnectHandlers();
    m_runView = std::make_unique<QueuedScanView>(*this, *m_calls);
    NoteRunChoices();
    m_scanRun = std::make_unique<scan::ScanRun>(*m_runView, m_groups, m_settings, m_dataFolder, m_signIns);
    TranslateCaptions();
    move(100, 100);
    // The update check fires first, after 250 ms, and the startup files are read after 1000 ms.
    // Neither handler runs until the event loop does, so a message box of theirs can't hold up the
    // constructor.
    m_startupTimer->start();
    m_updateCheckTimer->start();
}

MainWindow::~MainWindow()
{
    EndWork();
}

// Reached from closeEvent and again from the destructor, so each step must bear being done twice.
void MainWindow::EndWork()
{
    // Set before anything is stopped: ShowPoolControls then keeps Post and Link off, and
    // BeginScan, StartPosting, KeepLinks and NotifyPassedStars turn back if something still calls
    // them.
    m_closed = true;
    // The run goes first: a question it waits for is answered "closed", so it reaches its end.
    m_scanRun->Abandon();
    m_runThread.Stop(); // posting, or linking
    m_updateThread.Stop();
    // Must come before the joins. They block this thread, so from then on it can't answer a call
    // that a worker has queued for it.
    m_calls->Close();
    m_runThread.Join();
    m_updateThread.Join();
}

// Passes each change of these boxes to m_runView as it happens, so the view learns of it while a
// run is under way. The toggled signal also comes when code changes a box, so ApplyChoices is
// heard here; setting a box to the state it already has sends nothing.
void MainWindow::NoteRunChoices()
{
    connect(m_similarCheck, &QCheckBox::toggled, this, [this](bool on) { m_runView->NoteSimilar(on); });
    const std::pair<QCheckBox*, awards::Star> filters[] = {{m_passedFilter, awards::Star::Passed},
                                                           {m_secondChanceFilter, awards::Star::SecondChance},
                                                           {m_lastChanceFilter, awards::Star::LastChance},
                                                           {m_failedFilter, awards::Star::Failed}};
    // Each handler holds its own copy of star, because the array is gone by the time a box is
    // toggled.
    for (const auto& [filter, star] : filters)
        connect(filter, &QCheckBox::toggled, this, [this, star](bool on) { m_runView->NoteStarShown(star, on); });
}

// Captions are given in English here, and TranslateCaptions uses them as the texts to look up. The
// object names are separate from the captions, so translation doesn't change them.
void MainWindow::CreateControls()
{
    m_albumPanel = Panel(this, "albumPanel", {0, 0, 225, 209});
    m_albumRadio = Place<QRadioButton>(m_albumPanel, "albumRadio", {8, 8, 113, 17}, QStringLiteral("Personal album"));
    // Both radio buttons are children of the same panel, and that is what makes them exclude each
    // other. The album is the starting choice, so the single-photo fields further down begin
    // disabled to match.
    m_albumRadio->setChecked(true);
    m_userIdLabel = Label(m_albumPanel, "userIdLabel", {40, 36, 81, 13}, "User ID", Qt::AlignRight);
    m_userIdEdit =
        Place<QLineEdit>(m_albumPanel, "userIdEdit", {128, 32, 88, 21}, QString::fromLatin1(scan::PlaceholderUserId));
    FitFontToText(*m_userIdEdit, QString::fromLatin1(scan::PlaceholderUserId));
    m_photosToCheckLabel =
        Label(m_albumPanel, "photosToCheckLabel", {40, 64, 120, 13}, "Photos to check", Qt::AlignRight);
    // 0 is "All": every photo from "Start from" on.
    m_photosToCheckEdit =
        Place<IntSpinEdit>(m_albumPanel, "photosToCheckEdit", {168, 61, 49, 22}, 0, MaxAlbumPosition, 10);
    m_photosToCheckEdit->setSpecialValueText(QStringLiteral("All"));
    m_photosToCheckEdit->setAlignment(Qt::AlignRight);
    m_startFromLabel = Label(m_albumPanel, "startFromLabel", {40, 93, 120, 13}, "Start from", Qt::AlignRight);
    m_startFromEdit = Place<IntSpinEdit>(m_albumPanel, "startFromEdit", {168, 89, 49, 22}, 1, MaxAlbumPosition, 1);
    m_startFromEdit->setAlignment(Qt::AlignRight);
    m_modeSeparator = Place<QFrame>(m_albumPanel, "modeSeparator", {12, 128, 201, 2});
    m_modeSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_singlePhotoRadio =
        Place<QRadioButton>(m_albumPanel, "singlePhotoRadio", {8, 144, 113, 17}, QStringLiteral("Single photo"));
    m_photoAddressLabel = Label(m_albumPanel, "photoAddressLabel", {48, 172, 73, 13}, "Photo ID", Qt::AlignRight);
    m_photoAddressLabel->setEnabled(false);
    m_photoAddressEdit = Place<QLineEdit>(m_albumPanel, "photoAddressEdit", {128, 168, 88, 21});
    m_photoAddressEdit->setEnabled(false);
    // The field shows a few characters of an address: the whole of it on hovering.
    connect(m_photoAddressEdit, &QLineEdit::textChanged, m_photoAddressEdit, &QLineEdit::setToolTip);

    m_optionsPanel = Panel(this, "optionsPanel", {225, 0, 98, 120});
    m_optionsLabel = Label(m_optionsPanel, "optionsLabel", {1, 3, 96, 13}, "Options", Qt::AlignHCenter);
    m_similarCheck = CheckBox(m_optionsPanel, "similarCheck", {4, 26, 90, 17}, "Similar", false);
    m_rereadCheck = CheckBox(m_optionsPanel, "rereadCheck", {4, 50, 90, 17}, "Re-read all", false);
    m_rereadCheck->setToolTip(
        QStringLiteral("Start reads every photo from Flickr again, not only the new and changed ones"));
    m_preferencesButton = Place<QPushButton>(m_optionsPanel, "preferencesButton", QRect{12, 96, 74, 21},
                                             QStringLiteral("Preferences..."));
    m_keyButton =
        Place<QPushButton>(m_optionsPanel, "keyButton", QRect{12, 72, 74, 21}, QStringLiteral("Flickr key..."));

    m_runPanel = Panel(this, "runPanel", {225, 120, 98, 89});
    m_startButton = Button(m_runPanel, "startButton", {12, 16, 74, 21}, "Start");
    m_stopButton = Button(m_runPanel, "stopButton", {12, 58, 74, 21}, "Stop");

    const std::string icons = m_dataFolder + "html/";
    m_filtersPanel = Panel(this, "filtersPanel", {323, 0, 282, 120});
    m_filtersLabel = Label(m_filtersPanel, "filtersLabel", {1, 3, 279, 13}, "Filters", Qt::AlignHCenter);
    m_passedStar = Picture(m_filtersPanel, "passedStar", {6, 23, 17, 17}, icons + "green.gif");
    m_passedFilter = CheckBox(m_filtersPanel, "passedFilter", {28, 24, 145, 17}, "Passed", true);
    m_secondChanceStar = Picture(m_filtersPanel, "secondChanceStar", {6, 47, 17, 17}, icons + "yellow.gif");
    m_secondChanceFilter = CheckBox(m_filtersPanel, "secondChanceFilter", {28, 48, 145, 17}, "Second chance", true);
    m_lastChanceStar = Picture(m_filtersPanel, "lastChanceStar", {6, 71, 17, 17}, icons + "purple.gif");
    m_lastChanceFilter = CheckBox(m_filtersPanel, "lastChanceFilter", {28, 72, 145, 17}, "Last chance", true);
    m_failedStar = Picture(m_filtersPanel, "failedStar", {6, 95, 17, 17}, icons + "red.gif");
    m_failedFilter = CheckBox(m_filtersPanel, "failedFilter", {28, 96, 145, 17}, "Forget it", true);
    m_exportButton = Button(m_filtersPanel, "exportButton", {200, 88, 74, 21}, "Export");

    m_infoPanel = Panel(this, "infoPanel", {323, 120, 282, 89});
    m_infoLabel = Label(m_infoPanel, "infoLabel", {1, 3, 279, 13}, "Info", Qt::AlignHCenter);
    m_photoTotalCaption =
        Label(m_infoPanel, "photoTotalCaption", {8, 24, 120, 13}, "Photos in the album:", Qt::AlignRight);
    m_photoTotalLabel = Label(m_infoPanel, "photoTotalLabel", {132, 24, 40, 13}, "0", Qt::AlignRight);
    m_commentTotalCaption =
        Label(m_infoPanel, "commentTotalCaption", {8, 40, 120, 13}, "Total comments:", Qt::AlignRight);
    m_commentTotalLabel = Label(m_infoPanel, "commentTotalLabel", {132, 40, 40, 13}, "0", Qt::AlignRight);
    m_awardTotalCaption =
        Label(m_infoPanel, "awardTotalCaption", {8, 56, 120, 13}, "Awards from groups:", Qt::AlignRight);
    m_awardTotalLabel = Label(m_infoPanel, "awardTotalLabel", {132, 56, 40, 13}, "0", Qt::AlignRight);
    m_readyTotalCaption = Label(m_infoPanel, "readyTotalCaption", {8, 72, 120, 13}, "Ready to post:", Qt::AlignRight);
    m_readyTotalLabel = Label(m_infoPanel, "readyTotalLabel", {132, 72, 40, 13}, "0", Qt::AlignRight);
    m_postButton = Button(m_infoPanel, "postButton", {196, 20, 80, 21}, "Post...");
    m_linkButton = Button(m_infoPanel, "linkButton", {196, 44, 80, 21}, "Link groups...");
    m_authorLink = Label(m_infoPanel, "authorLink", {198, 70, 80, 16}, "On Flickr", Qt::AlignHCenter);
    QFont linkFont = WindowFont(10);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    m_authorLink->setFont(linkFont);
    QPalette linkPalette = m_authorLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    m_authorLink->setPalette(linkPalette);
    m_authorLink->setCursor(Qt::PointingHandCursor);

    m_statusBar = Place<QStatusBar>(this, "statusBar", {0, 208, 605, 19});
    m_statusBar->setSizeGripEnabled(false);
    // On the right of the status text; a permanent widget stays beside the text shown.
    m_progressBar = new QProgressBar;
    // Made without a parent: addPermanentWidget puts it into the status bar, which owns it from
    // then on.
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedWidth(200);
    m_progressBar->setMaximumHeight(15);
    m_progressBar->setTextVisible(true);
    m_statusBar->addPermanentWidget(m_progressBar);
    m_progressBar->hide();

    m_startupTimer = OneShotTimer(this, "startupTimer", 1000);
    m_updateCheckTimer = OneShotTimer(this, "updateCheckTimer", 250);
}

// Chains the controls pair by pair: the first call puts order[1] after order[0], the next puts
// order[2] after order[1], so 19 controls take 18 calls. The calls must go in this sequence, since
// each one builds on the place the last one gave. A disabled control is passed over while it is
// disabled.
void MainWindow::SetupTabOrder()
{
    QWidget* const order[] = {m_photosToCheckEdit, m_startFromEdit,      m_userIdEdit,       m_photoAddressEdit,
                              m_albumRadio,        m_singlePhotoRadio,   m_startButton,      m_stopButton,
                              m_passedFilter,      m_secondChanceFilter, m_lastChanceFilter, m_failedFilter,
                              m_exportButton,      m_postButton,         m_linkButton,       m_similarCheck,
                              m_rereadCheck,       m_keyButton,          m_preferencesButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_photosToCheckEdit->setFocus();
}

void MainWindow::ConnectHandlers()
{
    // Turns a method without arguments into a slot that runs inside RunHandler. The slot takes no
    // argument, so the checked state that clicked sends is dropped. OpenKeyDialog needs a value,
    // which is why the key button has its own lambda.
    const auto guarded = [this](void (MainWindow::*handler)()) {
        return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(m_startupTimer, &QTimer::timeout, this, guarded(&MainWindow::LoadStartupDataOrQuit));
    connect(m_updateCheckTimer, &QTimer::timeout, this, guarded(&MainWindow::CheckForUpdate));
    connect(m_singlePhotoRadio, &QRadioButton::clicked, this, guarded(&MainWindow::ChooseSinglePhoto));
    connect(m_albumRadio, &QRadioButton::clicked, this, guarded(&MainWindow::ChooseAlbum));
    connect(m_startButton, &QPushButton::clicked, this, guarded(&MainWindow::StartScan));
    connect(m_stopButton, &QPushButton::clicked, this, guarded(&MainWindow::RequestStop));
    connect(m_exportButton, &QPushButton::clicked, this, guarded(&MainWindow::ExportReport));
    connect(m_postButton, &QPushButton::clicked, this, guarded(&MainWindow::OpenPostDialog));
    connect(m_linkButton, &QPushButton::clicked, this, guarded(&MainWindow::OpenLinkDialog));
    connect(m_keyButton, &QPushButton::clicked, this, [this] { RunHandler([this] { OpenKeyDialog(false); }); });
    connect(m_preferencesButton, &QPushButton::clicked, this, guarded(&MainWindow::OpenPreferences));
    // These three are handled in eventFilter: the fields are tidied when the focus leaves them,
    // and a label has no clicked signal of its own.
    m_userIdEdit->installEventFilter(this);
    m_photoAddressEdit->installEventFilter(this);
    m_authorLink->installEventFilter(this);
}

// Returning true would swallow the event, and that is done only for a handled key. Focus and mouse
// events still go on to the control, which needs the focus change to stop its cursor, for example.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_userIdEdit || watched == m_photoAddressEdit)) {
        // Only a move to another control of this window is leaving the field; switching to
        // another window (to copy an address, say) must not clean up a half-typed text.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The popup reason covers the field's own context menu: opening it to paste must not tidy
        // the text first.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunHandler([this, watched] { watched == m_userIdEdit ? TidyUserId() : TidyPhotoAddress(); });
    } else if (event->type() == QEvent::KeyPress && watched == m_photoAddressEdit) {
        if (HandlePhotoAddressKey(*static_cast<QKeyEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_authorLink) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            RunHandler([this] { OpenAuthorPage(); });
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The run must not go on to write and open a report for a window that has gone.
    EndWork();
    // Saved after the work has ended and while the controls still exist. The destructor doesn't
    // save, so a window destroyed without being closed keeps what the last Start wrote.
    RunHandler([this] { SaveChoices(); });
    QWidget::closeEvent(event);
}

// Looks up each control's present text and replaces it, so it is meant to run once, while the
// texts are still the English ones. findChildren goes down through the panels, so a new label or
// button made in CreateControls is translated with no further step.
void MainWindow::TranslateCaptions()
{
    setWindowTitle(ToQt(base::_(FromQt(windowTitle()))));
    for (QLabel* label : findChildren<QLabel*>()) {
        // The star pictures are labels without text. Setting a text on one, even an empty one,
        // would remove its picture.
        if (!label->text().isEmpty())
            label->setText(ToQt(base::_(FromQt(label->text()))));
    }
    // The number is read before the word for 0 changes and set again afterwards, so the change of
    // the field's text can't alter it.
    const int photosToCheck = m_photosToCheckEdit->Value();
    m_photosToCheckEdit->setSpecialValueText(ToQt(base::_(FromQt(m_photosToCheckEdit->specialValueText()))));
    m_photosToCheckEdit->SetValue(photosToCheck);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        button->setText(ToQt(base::_(FromQt(button->text()))));
        if (!button->toolTip().isEmpty())
            button->setToolTip(ToQt(base::_(FromQt(button->toolTip()))));
    }
}

// Reads what the window needs once it is up. Without GroupInfo.txt the program ends; with a
// GroupInfo.txt that doesn't load it stays open with Start disabled, and ReloadChangedGroups
// finishes the job when the file changes.
void MainWindow::LoadStartupDataOrQuit()
{
    m_startupTimer->stop();

    const std::string groupFile = m_dataFolder + "GroupInfo.txt";
    if (!FileExists(groupFile)) {
        ShowMessage(base::_(GroupFileMissing));
        close();
        QCoreApplication::quit();
        return;
    }
    ApplyChoices(ReadWindowChoices(m_dataFolder + "Choices.dat"));
    m_choicesRead = true;
    // The watches are set up before the files are read, so a change made in between isn't missed.
    // A notice about text already read does no harm, because the reload compares the lines first.
    if (!m_groupFileWatch)
        m_groupFileWatch = new FileChangeWatch(
            groupFile, [this] { RunHandler([this] { ReloadChangedGroups(); }); }, this);
    if (!m_ruleFileWatch)
        m_ruleFileWatch = new FileChangeWatch(
            m_dataFolder + groups::GroupRulesFileName, [this] { RunHandler([this] { ReloadChangedRules(); }); }, this);
    base::StringList groupLines;
    groupLines.LoadFromFile(groupFile);
    if (LoadGroups(groupLines)) {
        RestoreUserSettings();
        LoadRules();
    }
    EnableStartForGroups();
}

// Start goes off here and stays off; the caller must finish with EnableStartForGroups, after the
// rules are read. A file that loads but defines no group still returns true, with a status text
// that says why Start is disabled.
bool MainWindow::LoadGroups(const base::StringList& groupLines)
{
    SetStartEnabled(false);
    // Kept even if loading then fails, so a further notice about the same faulty text doesn't load
    // and report it again.
    m_groupLines = groupLines.Lines;
    // The loader gets a copy to work on, since the caller's lines are const.
    base::StringList consumed = groupLines;
    const bool loaded = groups::LoadGroupList(m_dataFolder + "GroupInfo.txt", consumed, m_groups, *this);
    if (loaded && m_groups.GroupCount() == 0)
        ShowStatus(base::_(NoGroupsStatus));
    return loaded;
}

// Gives the rules to the groups now in m_groups, so it must run after each successful LoadGroups.
// A missing file is a good state: rules are cleared and Start may be enabled. A file that fails to
// load leaves m_rulesGood false, which keeps Start off until the file is changed or removed.
void MainWindow::LoadRules()
{
    const std::string path = m_dataFolder + groups::GroupRulesFileName;
    base::StringList ruleLines;
    if (!ruleLines.LoadFromFileIfPresent(path)) {
        // No value means there is no file, which differs from a file with no lines;
        // ReloadChangedRules relies on the difference.
        m_ruleLines.reset();
        groups::ClearGroupRules(m_groups);
        m_rulesGood = true;
        return;
    }
    m_ruleLines = ruleLines.Lines;
    m_rulesGood = groups::LoadGroupRules(path, ruleLines, m_groups, *this);
}

void MainWindow::EnableStartForGroups()
{
    SetStartEnabled(m_groups.GroupCount() > 0 && m_rulesGood);
}

// Handles a notice that GroupInfo.txt may have changed. The run works on m_groups, so during one
// the look is put off instead of changing the groups under it.
void MainWindow::ReloadChangedGroups()
{
    if (m_runThread.Busy()) {
        m_groupFileWatch->LookAgainLater();
        return;
    }
    base::StringList groupLines;
    if (!groupLines.LoadFromFileIfPresent(m_dataFolder + "GroupInfo.txt")) {
        // Only the first look after the file has gone finds groups or lines to drop. Later looks
        // find both empty and leave the status text alone.
        if (m_groups.GroupCount() > 0 || !m_groupLines.empty()) {
            m_groups.RemoveGroups();
            m_groupLines.clear();
            SetStartEnabled(false);
            SetExportEnabled(false);
            ShowStatus(base::_(GroupFileMissing));
        }
        return;
    }
    // The same text leaves everything as it is, so a file that was merely saved again doesn't cost
    // the user the Export button.
    if (groupLines.Lines == m_groupLines)
        return;
    // The last run's counts belong to the groups it ran with.
    SetExportEnabled(false);
    if (LoadGroups(groupLines)) {
        // True when startup could not load the groups and so skipped this step. Once restored, the
        // user id is left alone, since the user may have typed another one since.
        if (!m_userSettingsRestored)
            RestoreUserSettings();
        LoadRules();
    }
    EnableStartForGroups();
}

void MainWindow::ReloadChangedRules()
{
    if (m_runThread.Busy()) {
        m_ruleFileWatch->LookAgainLater();
        return;
    }
    // Without groups there is nothing to give rules to: the next good GroupInfo.txt reads them.
    if (m_groups.GroupCount() == 0)
        return;
    base::StringList ruleLines;
    const bool present = ruleLines.LoadFromFileIfPresent(m_dataFolder + groups::GroupRulesFileName);
    // Nothing has changed if the file holds the lines last read, or is still missing. A file that
    // appears empty does count as a change, since a missing file left m_ruleLines without a value.
    if (present ? m_ruleLines == ruleLines.Lines : !m_ruleLines)
        return;
    // The last run's counts belong to the rules it ran with.
    SetExportEnabled(false);
    LoadRules();
    if (m_rulesGood && m_ruleLines) {
        int withRules = 0;
        // Groups are numbered from 1. Each comparison adds 1 or 0: with three groups, two of which
        // have rules, the status says 2.
        for (int i = 1; i <= m_groups.GroupCount(); ++i)
            withRules += m_groups[i].Rules != groups::GroupRules{};
        ShowStatus(base::FillIn(base::_(RulesReadStatus), {std::to_string(withRules)}));
    } else if (m_rulesGood) {
        // Reached when the rules file has been removed: the rules are cleared, and the status goes
        // back to the number of groups.
        ShowStatus(base::_("The list contains") + " " + std::to_string(m_groups.GroupCount()) + " " +
                   base::_("groups"));
    }
    EnableStartForGroups();
}

void MainWindow::RestoreUserSettings()
{
    if (const auto saved = ReadUserSettings(m_dataFolder + "User.dat")) {
        SetUserId(saved->UserId);
        m_signIns.Restore(*saved);
    }
    // Set even when User.dat held nothing to restore, so a later reload of the groups doesn't
    // repeat the step or the prompt.
    m_userSettingsRestored = true;
    if (UserId().empty())
        ShowMessage(base::_(scan::UserIdPrompt));
}

void MainWindow::CheckForUpdate()
{
    m_updateCheckTimer->stop();
    if (m_closed || m_updateThread.Busy())
        return;
    // Override cursors are stacked, so this call needs exactly one restore, made in the end
    // function below. Nothing may return between here and Start, or the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caption is read here, on the window's thread, and copied into the job, because a worker
    // must not touch widgets. The job's message goes through m_runView for the same reason.
    m_updateThread.Start(
        [this, caption = FromQt(windowTitle())] {
            if (IsUpdateAvailable(caption, m_settings.UpdateCheckUrl))
                m_runView->ShowMessage(base::_("Program updates available at ") + m_settings.UpdatePageUrl);
        },
        [] { QApplication::restoreOverrideCursor(); });
}

// The values are matched to the fields of WindowChoices by position, so two flags swapped here
// would still compile. "Re-read all" isn't among them and starts unchecked each time.
WindowChoices MainWindow::Choices() const
{
    return {PhotosToCheck(),
            StartFrom(),
            m_similarCheck->isChecked(),
            m_passedFilter->isChecked(),
            m_secondChanceFilter->isChecked(),
            m_lastChanceFilter->isChecked(),
            m_failedFilter->isChecked()};
}

// The third and fourth filters go by other names in the record: DesperateChance is "Last chance"
// and ForgetIt is "Forget it". Changed boxes send toggled, which brings the loaded state to
// m_runView.
void MainWindow::ApplyChoices(const WindowChoices& choices)
{
    SetPhotosToCheck(choices.PhotosToCheck);
    SetStartFrom(choices.StartFrom);
    m_similarCheck->setChecked(choices.Similar);
    m_passedFilter->setChecked(choices.Passed);
    m_secondChanceFilter->setChecked(choices.SecondChance);
    m_lastChanceFilter->setChecked(choices.DesperateChance);
    m_failedFilter->setChecked(choices.ForgetIt);
}

void MainWindow::SaveChoices()
{
    // Closing the window before the startup step has read Choices.dat would otherwise replace the
    // saved choices with the defaults of the controls.
    if (m_choicesRead)
        WriteWindowChoices(m_dataFolder + "Choices.dat", Choices());
}

// Going back to the album clears the address, since a run with an address left in the field would
// not be an album run. The album fields are only disabled and keep their values for when the user
// returns to them.
void MainWindow::EnableSinglePhotoFields(bool single)
{
    m_photoAddressLabel->setEnabled(single);
    m_photoAddressEdit->setEnabled(single);
    if (!single)
        m_photoAddressEdit->clear();
    for (QWidget* albumField : std::initializer_list<QWidget*>{m_userIdEdit, m_userIdLabel, m_photosToCheckEdit,
                                                               m_photosToCheckLabel, m_startFromEdit, m_startFromLabel})
        albumField->setEnabled(!single);
}

void MainWindow::ChooseSinglePhoto()
{
    EnableSinglePhotoFields(true);
}

void MainWindow::ChooseAlbum()
{
    EnableSinglePhotoFields(false);
}

void MainWindow::TidyUserId()
{
    SetUserId(CleanUserId(UserId()));
    RememberUserId();
}

// The typed text is kept before the field is overwritten, because the message has to show what was
// rejected. An address that isn't accepted comes back empty, and the field is then emptied.
void MainWindow::TidyPhotoAddress()
{
    const std::string typed = PhotoAddress();
    const std::string cleaned = CleanPhotoPageAddress(typed, m_settings.PhotoPagePrefix);
    m_photoAddressEdit->setText(QString::fromStdString(cleaned));
    if (cleaned.empty())
        ExplainEmptiedPhotoAddress(typed);
}

void MainWindow::ExplainEmptiedPhotoAddress(const std::string& typed)
{
    // A field left blank, or holding only spaces, is no mistake and gets no message.
    const std::string_view shown = base::Trim(typed);
    if (!shown.empty())
        ShowMessage(base::_(NotAPhotoPageMessage) + "\r\n" + std::string(shown) + "\r\n\r\n" + base::_(PhotoPageHint));
}

// Handles Ctrl+A and leaves other keys to the field. The modifier is tested as a flag, so
// Ctrl+Shift+A selects everything too.
bool MainWindow::HandlePhotoAddressKey(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_A || !(key.modifiers() & Qt::ControlModifier))
        return false;
    m_photoAddressEdit->selectAll();
    return true;
}

// Starts a scan once a key is known. A key from the settings or one already in memory starts it at
// once; otherwise the kept key is looked for, and BeginScan or the key dialog follows when the
// answer arrives.
void MainWindow::StartScan()
{
    // Without an address the run would take the album of the user id the user has switched away from.
    if (m_singlePhotoRadio->isChecked() && PhotoAddress().empty()) {
        ShowMessage(base::_(PhotoAddressPrompt));
        return;
    }
    SaveChoices();
    RememberUserId();
    if (m_keyGiven || m_keptKey) {
        BeginScan();
        return;
    }
    // The look is asynchronous, so Start can be pressed again before it ends. A second press is
    // dropped here, or both answers would go on to start a run or open a dialog.
    if (m_lookingForKey)
        return;
    m_lookingForKey = true;
    m_keyKeeper->Load([this](const KeptKey& kept) {
        m_lookingForKey = false;
        m_keptKey = kept.Pair;
        RunHandler([this] { m_keptKey ? BeginScan() : OpenKeyDialog(true); });
    });
}

// Can be reached some time after Start was pressed, once the keyring has answered or the key
// dialog has closed. The window may have closed or another run begun meanwhile, so both are
// checked again here.
void MainWindow::BeginScan()
{
    // The run reads the settings on its thread: they change only while none is under way.
    if (m_closed || m_runThread.Busy())
        return;
    // A key given in the settings wins over a kept one. The kept key is copied in for each run, so
    // one replaced in the dialog takes effect at the next Start.
    if (!m_keyGiven && m_keptKey) {
        m_settings.ApiKey = m_keptKey->Key;
        m_settings.SharedSecret = m_keptKey->Secret;
    }
    // Worked out afresh from the environment, the given value and the preferences file, so saved
    // preferences count from the next Start without a restart.
    m_settings.RereadDays = EffectiveRereadDays(std::getenv("QUILLMARK_REREAD_DAYS"), m_givenRereadDays,
                                                ReadPreferences(m_dataFolder + PreferencesFileName));
    m_runThread.Start([this] { m_scanRun->StartScan(); },
                      [this] {
                          ShowPoolControls();
                          RunHandler([this] { NotifyPassedStars(); });
                      });
    // Called after Start, when the thread is busy, to turn Post and Link off. The end function
    // calls it again to bring them back with the new counts.
    ShowPoolControls();
}

void MainWindow::OpenPreferences()
{
    // open returns at once, so the box can't be a local variable: it lives on the heap and deletes
    // itself when closed. The other dialogs below follow the same pattern.
    auto* box = new PreferencesDialog(this, m_dataFolder, [this] { OpenKeyDialog(false); });
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// thenStart is true when Start found no key, and the scan then goes ahead once a key is saved and
// the box accepted. Opened from the button or the preferences, the box only stores the key, and
// the status text tells where it went.
void MainWindow::OpenKeyDialog(bool thenStart)
{
    auto* box = new KeyDialog(this, *m_keyKeeper, m_settings.ServiceBaseUrl, m_keyGiven,
                              [this](const std::string& address) { OpenAddress(address); });
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, thenStart](int result) {
        RunHandler([&] {
            // Forgetting is handled before saving: if the user did both in one visit, the saved
            // pair is set last and stays. A pair that was saved is taken over even when the box
            // was then cancelled.
            if (box->Forgotten())
                m_keptKey.reset();
            if (!box->Saved())
                return;
            m_keptKey = box->Saved();
            if (thenStart && result == QDialog::Accepted)
                BeginScan();
            else
                ShowStatus(KeyPlaceText(box->SavedPlace(), m_keyKeeper->FilePath()));
        });
    });
    box->open();
}

// Notifies only after a run that finished or was stopped by the user; other ends give no notice.
// The page address is copied into the callback because it is used later, when this method has long
// returned.
void MainWindow::NotifyPassedStars()
{
    const scan::RunEnd end = m_scanRun->LastEnd();
    if (m_closed || (end != scan::RunEnd::Done && end != scan::RunEnd::Stopped))
        return;
    const std::string page = report::FileAddress(m_dataFolder + "html/results.html");
    m_notifier->NotifyPassed(m_scanRun->Changes(), m_dataFolder,
                             [this, page] { RunHandler([&] { OpenAddress(page); }); });
}

void MainWindow::RequestStop()
{
    m_scanRun->RequestStop();
    // Posting runs on the thread without going through m_scanRun, so the request above doesn't
    // reach it and the thread itself is told to stop.
    if (m_posting)
        m_runThread.Stop();
}

void MainWindow::ExportReport()
{
    if (m_closed)
        return;
    // Writing the report uses the same thread as a scan, so Post and Link go off meanwhile and
    // come back at its end.
    m_runThread.Start([this] { m_scanRun->ExportReport(); }, [this] { ShowPoolControls(); });
    ShowPoolControls();
}

// Must be called whenever the summary changes or work starts or ends, since the buttons depend on
// all of these. The count is a sum over groups: three photos ready for one group and two for
// another show 5, even if a photo is in both.
void MainWindow::ShowPoolControls()
{
    size_t ready = 0;
    for (const scan::ReadyGroup& group : m_poolSummary.Ready)
        ready += group.Photos.size();
    m_readyTotalLabel->setText(QString::number(ready));
    const bool idle = !m_closed && !m_runThread.Busy();
    m_postButton->setEnabled(idle && ready > 0);
    // Linking needs something on both sides: an award group without a link and at least one group
    // of the user's to choose.
    m_linkButton->setEnabled(idle && !m_poolSummary.UnlinkedAwardGroups.empty() && !m_poolSummary.UserGroups.empty());
}

void MainWindow::OpenPostDialog()
{
    auto* box = new PostDialog(this, m_poolSummary);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The choice is read while accepted is being handled, when the box still exists.
    connect(box, &QDialog::accepted, this, [this, box] { RunHandler([&] { StartPosting(box->Chosen()); }); });
    box->open();
}

void MainWindow::StartPosting(const std::vector<scan::PoolPosting>& chosen)
{
    if (m_closed || m_runThread.Busy() || chosen.empty())
        return;
    m_posting = true;
    // Remembered because posting doesn't change whether there is a report to export. Reloads of
    // the group and rule files wait while the thread is busy, so the remembered state still holds
    // at the end.
    const bool exportWasEnabled = IsExportEnabled();
    SetStartEnabled(false);
    SetExportEnabled(false);
    // The job gets its own copies of the summary and the choice: m_poolSummary may be replaced by
    // ShowPoolSummary while the job is at work on the other thread.
    m_runThread.Start(
        [this, summary = m_poolSummary, chosen] {
            scan::PostChosenPhotos({*m_runView, m_settings, m_dataFolder, m_signIns}, summary, chosen);
        },
        [this, exportWasEnabled] {
            m_posting = false;
            SetStopEnabled(false);
            SetExportEnabled(exportWasEnabled);
            EnableStartForGroups();
            ShowPoolControls();
        });
    SetStopEnabled(true);
    ShowPoolControls();
}

void MainWindow::OpenLinkDialog()
{
    auto* box = new LinkDialog(this, m_poolSummary);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::accepted, this, [this, box] { RunHandler([&] { KeepLinks(box->Chosen()); }); });
    box->open();
}

void MainWindow::KeepLinks(const std::map<std::string, store::GroupLink>& links)
{
    // An empty map means every list was left at "not linked", so there is nothing to write.
    if (m_closed || m_runThread.Busy() || links.empty())
        return;
    SetStartEnabled(false);
    m_runThread.Start(
        [this, summary = m_poolSummary, links] {
            // The summary is updated only when the links were kept. If that fails, the award
            // groups stay unlinked in the window and can be tried again.
            if (scan::KeepHandLinks(m_dataFolder, links, *m_runView))
                m_runView->ShowPoolSummary(scan::AfterLinking(summary, links));
        },
        [this] {
            EnableStartForGroups();
            ShowPoolControls();
        });
    ShowPoolControls();
}

void MainWindow::OpenAuthorPage()
{
    OpenAddress(m_settings.AuthorPageUrl);
}

void MainWindow::SetUserId(const std::string& userId)
{
    m_userIdEdit->setText(QString::fromStdString(userId));
}

// Unlike SetUserId, this also writes the id to User.dat, so it is there at the next start.
void MainWindow::FillUserId(const std::string& userId)
{
    SetUserId(userId);
    RememberUserId();
}

// The placeholder the field starts with is not a user's id and is not written. The app:: prefix is
// needed: without it the name would find this method, which hides the free function.
void MainWindow::RememberUserId()
{
    const std::string userId = UserId();
    if (userId != scan::PlaceholderUserId)
        app::RememberUserId(m_dataFolder + "User.dat", userId);
}

std::string MainWindow::UserId() const
{
    return FromQt(m_userIdEdit->text());
}
std::string MainWindow::PhotoAddress() const
{
    return FromQt(m_photoAddressEdit->text());
}
int MainWindow::PhotosToCheck() const
{
    return m_photosToCheckEdit->Value();
}
void MainWindow::SetPhotosToCheck(int count)
{
    m_photosToCheckEdit->SetValue(count);
}
int MainWindow::StartFrom() const
{
    return m_startFromEdit->Value();
}
void MainWindow::SetStartFrom(int position)
{
    m_startFromEdit->SetValue(position);
}
bool MainWindow::IgnoresRefinements() const
{
    return m_similarCheck->isChecked();
}

bool MainWindow::RereadsEverything() const
{
    return m_rereadCheck->isChecked();
}
void MainWindow::SetRereadsEverything(bool reread)
{
    m_rereadCheck->setChecked(reread);
}

// The switch has no default, so a compiler can warn when a star is added without a filter. A value
// outside the four counts as not shown.
bool MainWindow::IsStarShown(awards::Star star) const
{
    switch (star) {
    case awards::Star::Passed: return m_passedFilter->isChecked();
    case awards::Star::SecondChance: return m_secondChanceFilter->isChecked();
    case awards::Star::LastChance: return m_lastChanceFilter->isChecked();
    case awards::Star::Failed: return m_failedFilter->isChecked();
    }
    return false;
}

void MainWindow::ShowPhotoTotal(int count)
{
    m_photoTotalLabel->setText(QString::number(count));
}
void MainWindow::ShowCommentTotal(int count)
{
    m_commentTotalLabel->setText(QString::number(count));
}
void MainWindow::ShowAwardTotal(int count)
{
    m_awardTotalLabel->setText(QString::number(count));
}
// The kept copy is what the Post and Link dialogs show next. A summary that arrives during a run
// changes the count at once, while the buttons wait for the run to end.
void MainWindow::ShowPoolSummary(const scan::PoolSummary& summary)
{
    m_poolSummary = summary;
    ShowPoolControls();
}
void MainWindow::ShowStatus(const std::string& text)
{
    m_statusBar->showMessage(ToQt(text));
}
void MainWindow::SetStartEnabled(bool enabled)
{
    m_startButton->setEnabled(enabled);
}
void MainWindow::SetStopEnabled(bool enabled)
{
    m_stopButton->setEnabled(enabled);
}
void MainWindow::SetExportEnabled(bool enabled)
{
    m_exportButton->setEnabled(enabled);
}
bool MainWindow::IsExportEnabled() const
{
    return m_exportButton->isEnabled();
}
void MainWindow::ShowProgress(int current, int total, const std::string& text)
{
    // The range must be set before the value, because the bar ignores a value outside its range. A
    // total of 0 makes it show activity without a percentage.
    m_progressBar->setRange(0, total);
    m_progressBar->setValue(current);
    // Qt fills in %p, %v and %m in this text with the percentage, the value and the total.
    m_progressBar->setFormat(ToQt(text));
    m_progressBar->show();
}
void MainWindow::HideProgress()
{
    m_progressBar->hide();
}
void MainWindow::ShowMessage(const std::string& text)
{
    ShowMessageBox(MessageKind::Information, text, this);
}
bool MainWindow::ShowOkCancelMessage(const std::string& text)
{
    return ShowOkCancelBox(text, this);
}
// True means only that the opening hadn't failed yet. A failure that shows later is reported
// through m_openFailures, which leads to ShowOpenFailure.
bool MainWindow::OpenAddress(const std::string& address)
{
    auto opening = base::DesktopOpen(address);
    // Read before the next line, which moves the opening away.
    const bool handedOver = opening->Now() != base::DesktopOpening::Outcome::Failed;
    m_openFailures->Watch(address, std::move(opening));
    return handedOver;
}
// The opening is kept with its address for the sign-in boxes rather than given to m_openFailures.
// This has to be called before WaitForSignIn or AskForSignInCode, which show the page stored here.
void MainWindow::OpenSignInPage(const std::string& address)
{
    m_signInPage = {address, base::DesktopOpen(address)};
}

void MainWindow::ShowOpenFailure(const std::string& address)
{
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address));
    const bool report = url.isLocalFile();
    const std::string shown = report ? FromQt(url.toLocalFile()) : address;
    ShowStatus(base::_("The browser could not be opened") + ": " + shown);
    ShowAddressMessageBox(base::_(report ? ReportNotOpenedMessage : AddressNotOpenedMessage), shown, this);
}

scan::SignInWaitEnd MainWindow::WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit)
{
    return ShowSignInWaitBox(this, m_signInPage, arrived, limit);
}

std::optional<std::string> MainWindow::AskForSignInCode()
{
    return ShowSignInCodeBox(this, m_signInPage);
}

} // namespace app
