#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApiKeyFile.h"
#include "app/QueuedScanView.h"
#include "app/SignInBoxes.h"
#include "app/UserFileSignInStore.h"
#include "app/WindowChoices.h"
#include "app/WindowThreadCalls.h"
#include "app/WorkerThread.h"
#include "base/Settings.h"
#include "base/StringList.h"
#include "groups/GroupData.h"
#include "scan/PoolPosting.h"
#include "scan/ScanView.h"
#include "store/PoolRecords.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace scan {
class ScanRun;
}

namespace app {

class DesktopNotifier;
class FileChangeWatch;
class KeyKeeper;
class IntSpinEdit;
class OpenFailureWatch;

// The program's one window: the scan inputs, the report filters, the run buttons, the
// counters and the status bar, plus the start-up and update-check timers. Its scan::ScanView
// calls are made on its own thread; the run, on a thread of its own, reaches them through a
// QueuedScanView.
class MainWindow : public QWidget, public scan::ScanView {
    Q_OBJECT
public:
    // dataFolder: where GroupInfo.txt, User.dat, Choices.dat and html/ lie, ending with "/".
    MainWindow(const base::Settings& settings, std::string dataFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::string& DataFolder() const { return m_dataFolder; }
    const groups::GroupTable& Groups() const { return m_groups; }
    // The sign-in the runs use, kept in User.dat.
    scan::SignInStore& SignIns() { return m_signIns; }
    // True while a run, an export or the update check is under way on its thread, until its end
    // has reached the window.
    bool HasWorkUnderWay() const { return m_runThread.Busy() || m_updateThread.Busy(); }

    // scan::ScanView
    std::string UserId() const override;
    void FillUserId(const std::string& userId) override;
    std::string PhotoAddress() const override;
    int PhotosToCheck() const override;
    void SetPhotosToCheck(int count) override;
    int StartFrom() const override;
    void SetStartFrom(int position) override;
    bool IgnoresRefinements() const override;
    bool IsStarShown(awards::Star star) const override;
    bool RereadsEverything() const override;
    void SetRereadsEverything(bool reread) override;
    void ShowPhotoTotal(int count) override;
    void ShowCommentTotal(int count) override;
    void ShowAwardTotal(int count) override;
    void ShowPoolSummary(const scan::PoolSummary& summary) override;
    void ShowStatus(const std::string& text) override;
    void SetStartEnabled(bool enabled) override;
    void SetStopEnabled(bool enabled) override;
    void SetExportEnabled(bool enabled) override;
    bool IsExportEnabled() const override;
    void ShowProgress(int current, int total, const std::string& text) override;
    void HideProgress() override;
    void ShowMessage(const std::string& text) override;
    bool ShowOkCancelMessage(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    void OpenSignInPage(const std::string& address) override;
    scan::SignInWaitEnd WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit) override;
    std::optional<std::string> AskForSignInCode() override;

    // The one-shot steps after the window appears, which its two timers start. The start-up step
    // loads Choices.dat, GroupInfo.txt and User.dat from the data folder, quits the program when
    // there is no GroupInfo.txt, and from then on reloads GroupInfo.txt whenever it changes; the
    // update check asks for a newer version. Each raises what goes wrong; the timers hand that to
    // the general error handler.
    void LoadStartupDataOrQuit();
    void CheckForUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // "Similar" and the star filters as the run reads them.
    void NoteRunChoices();
    // The run's thread and the update check's end at once; nothing the run does shows any more.
    void EndWork();
    void SetupTabOrder();
    // Every handler runs through the general error handler: no exception passes through Qt.
    void ConnectHandlers();
    // The captions and the title, as the window was made, into the user's language.
    void TranslateCaptions();
    void ChooseSinglePhoto();
    void ChooseAlbum();
    void TidyUserId();
    void TidyPhotoAddress();
    void StartScan();
    // After a run that reached its report: the desktop is told of the stars that became "passed".
    void NotifyPassedStars();
    // The run Start began, once a key is known: the environment's, or the one kept.
    void BeginScan();
    // The "Flickr key" box over the window; thenStart: Start opened it, and the run goes on once
    // a key is saved.
    void OpenKeyDialog(bool thenStart);
    void OpenPreferences();
    void RequestStop();
    void ExportReport();
    // The ready count, and "Post..." and "Link groups..." enabled when they have something to do
    // and no work is under way.
    void ShowPoolControls();
    // The "Post" box over the window; its choice is posted on the run's worker.
    void OpenPostDialog();
    void StartPosting(const std::vector<scan::PoolPosting>& chosen);
    // The "Link groups" box; its links are kept on the run's worker.
    void OpenLinkDialog();
    void KeepLinks(const std::map<std::string, store::GroupLink>& links);
    void OpenAuthorPage();
    // Ctrl+A in the photo address field selects all of it; true when the key was used.
    bool HandlePhotoAddressKey(const QKeyEvent& key);
    // The photo ID field against the album fields: only one of the two can be typed in.
    void EnableSinglePhotoFields(bool single);
    void SetUserId(const std::string& userId);
    // Keeps the field's user id in User.dat at once, so a run that ends early does not lose it.
    void RememberUserId();
    // User.dat's user id into the window and its tokens into the sign-in store; the prompt when no
    // user id is known.
    void RestoreUserSettings();
    // Loads the group table from the lines of GroupInfo.txt, Start disabled meanwhile; a faulty
    // or empty file leaves a status that says why. True when the file was read without error.
    bool LoadGroups(const base::StringList& groupLines);
    // Gives the groups the rules of GroupRules.txt, or none when it is absent; a faulty file
    // keeps Start disabled and leaves a status that says why.
    void LoadRules();
    // Start waits for groups to count and for rules without fault.
    void EnableStartForGroups();
    // GroupInfo.txt has changed on disk: loaded again once no run or report is using the groups,
    // and User.dat read if a faulty file kept the start-up from reading it.
    void ReloadChangedGroups();
    // GroupRules.txt has changed on disk, or appeared or gone: read again once no run or report
    // is using the groups. The next run counts with it from the store, with no call.
    void ReloadChangedRules();
    // The desktop could not open the address: say so, with the address (a file's as its path)
    // where it can be copied.
    void ShowOpenFailure(const std::string& address);
    // A photo address that the clean-up emptied is explained.
    void ExplainEmptiedPhotoAddress(const std::string& typed);
    WindowChoices Choices() const;
    void ApplyChoices(const WindowChoices& choices);
    // Choices.dat, once the start-up has read it: never the defaults over what an earlier session kept.
    void SaveChoices();

    // Changed on the window's thread only, before a run starts: the kept key goes in at Start.
    base::Settings m_settings;
    const bool m_keyGiven; // the settings came with a key: it wins over a kept one
    const int m_givenRereadDays;

    // State shared with the scan and the report.
    std::string m_dataFolder; // fixed from the window's creation on
    UserFileSignInStore m_signIns;
    groups::GroupTable m_groups;
    WindowThreadCalls* m_calls; // from the run's and the update check's threads
    KeyKeeper* m_keyKeeper;
    std::optional<ApiKeyPair> m_keptKey; // as last loaded or saved
    bool m_lookingForKey = false;        // Start waits for the keyring
    std::unique_ptr<QueuedScanView> m_runView;
    std::unique_ptr<scan::ScanRun> m_scanRun;
    bool m_closed = false; // nothing starts any more
    WorkerThread m_runThread{*m_calls};
    WorkerThread m_updateThread{*m_calls};
    std::vector<std::string> m_groupLines; // GroupInfo.txt as last loaded
    bool m_userSettingsRestored = false;
    bool m_choicesRead = false;
    FileChangeWatch* m_groupFileWatch = nullptr;         // from the start-up step on
    FileChangeWatch* m_ruleFileWatch = nullptr;          // from the start-up step on
    std::optional<std::vector<std::string>> m_ruleLines; // GroupRules.txt as last loaded; none: absent
    bool m_rulesGood = true;                             // GroupRules.txt is absent or without fault
    OpenFailureWatch* m_openFailures;
    DesktopNotifier* m_notifier;
    SignInPage m_signInPage;         // the page the sign-in's boxes show
    scan::PoolSummary m_poolSummary; // of the last album run that read the pools, less what was posted since
    bool m_posting = false;          // the run's worker posts: Stop ends it

    QFrame* m_albumPanel;
    QRadioButton* m_albumRadio;
    QLabel* m_userIdLabel;
    QLineEdit* m_userIdEdit;
    QLabel* m_photosToCheckLabel;
    IntSpinEdit* m_photosToCheckEdit;
    QLabel* m_startFromLabel;
    IntSpinEdit* m_startFromEdit;
    QFrame* m_modeSeparator;
    QRadioButton* m_singlePhotoRadio;
    QLabel* m_photoAddressLabel;
    QLineEdit* m_photoAddressEdit;
    QFrame* m_optionsPanel;
    QLabel* m_optionsLabel;
    QCheckBox* m_similarCheck;
    QCheckBox* m_rereadCheck;
    QFrame* m_runPanel;
    QPushButton* m_startButton;
    QPushButton* m_stopButton;
    QPushButton* m_keyButton;
    QPushButton* m_preferencesButton;
    QFrame* m_filtersPanel;
    QLabel* m_filtersLabel;
    QLabel* m_passedStar;
    QCheckBox* m_passedFilter;
    QLabel* m_secondChanceStar;
    QCheckBox* m_secondChanceFilter;
    QLabel* m_lastChanceStar;
    QCheckBox* m_lastChanceFilter;
    QLabel* m_failedStar;
    QCheckBox* m_failedFilter;
    QPushButton* m_exportButton;
    QFrame* m_infoPanel;
    QLabel* m_infoLabel;
    QLabel* m_photoTotalCaption;
    QLabel* m_photoTotalLabel;
    QLabel* m_commentTotalCaption;
    QLabel* m_commentTotalLabel;
    QLabel* m_awardTotalCaption;
    QLabel* m_awardTotalLabel;
    QLabel* m_readyTotalCaption;
    QLabel* m_readyTotalLabel;
    QPushButton* m_postButton;
    QPushButton* m_linkButton;
    QLabel* m_authorLink;
    QStatusBar* m_statusBar;
    QProgressBar* m_progressBar;
    QTimer* m_startupTimer;
    QTimer* m_updateCheckTimer;
};

} // namespace app
