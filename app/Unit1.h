#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "groups/GroupData.h"
#include "rtl/Settings.h"
#include "rtl/StringList.h"
#include "rtl/WindowOperations.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace scan { class TScanRun; }

namespace app {

class TIntSpinEdit;

// The program's one window: the scan inputs, the report filters, the run buttons, the
// counters and the status bar, plus the start-up and update-check timers.
class TForm1 : public QWidget, public rtl::TWindowOperations {
    Q_OBJECT
public:
    // programFolder: the folder of the program file, ending with "/"; it becomes DataFolder.
    TForm1(const rtl::TSettings& settings, std::string programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers.
    void FormCreate();
    void AutostartTimer();
    void AutoUpdateTimer();
    void RadioButton1Click();
    void RadioButton2Click();
    void Edit1Exit();
    void Edit2Exit();
    bool Edit2KeyDown(const QKeyEvent& key);  // true when the key was consumed
    void BTStartClick();
    void BTStopClick();
    void BTExportClick();
    void Label10Click();

    // Rewrites User.dat from Edit1 and AuthToken.
    void SaveUserSettings();

    // rtl::TWindowOperations
    std::string Edit1Text() const override;
    void SetEdit1Text(const std::string& text) override;
    std::string Edit2Text() const override;
    int NPhotoValue() const override;
    void SetNPhotoValue(int value) override;
    int StartFromValue() const override;
    void SetStartFromValue(int value) override;
    bool SimilarChecked() const override;
    bool FilterChecked(int filter) const override;
    void SetLabel1Caption(const std::string& text) override;
    void SetLabel3Caption(const std::string& text) override;
    void SetLabel4Caption(const std::string& text) override;
    void SetStatusText(const std::string& text) override;
    void SetStartEnabled(bool enabled) override;
    void SetStopEnabled(bool enabled) override;
    void SetExportEnabled(bool enabled) override;
    std::string Caption() const override;
    rtl::TStringList& LineBuffer() override;
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;

    // Shows a message box text; a modal box by default, replaceable so tests do not block.
    std::function<void(const std::string& text)> MessageDisplay;

    // Window state shared with the scan and the report.
    std::string DataFolder;
    rtl::TStringList GroupLines;
    std::string AuthToken;
    groups::TGroupTable Groups;
    rtl::TStringList Memo1;  // the line buffer of the album listing; never shown

    // Controls.
    QFrame* Panel2;
    QRadioButton* RadioButton2;
    QLabel* Label7;
    QLineEdit* Edit1;
    QLabel* Label6;
    TIntSpinEdit* NPhotoEdit;
    QLabel* Label9;
    TIntSpinEdit* StartFromEdit;
    QFrame* Bevel1;
    QRadioButton* RadioButton1;
    QLabel* Label11;
    QLineEdit* Edit2;
    QFrame* Panel7;
    QLabel* Label12;
    QCheckBox* CBSimil;
    QFrame* Panel3;
    QPushButton* BTStart;
    QPushButton* BTStop;
    QFrame* Panel4;
    QLabel* Label2;
    QLabel* Image1;
    QCheckBox* CBL1;
    QLabel* Image2;
    QCheckBox* CBL2;
    QLabel* Image3;
    QCheckBox* CBL3;
    QLabel* Image4;
    QCheckBox* CBL4;
    QPushButton* BTExport;
    QFrame* Panel1;
    QLabel* Label8;
    QLabel* Label01;
    QLabel* Label1;
    QLabel* Label03;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label10;
    QStatusBar* StatusBar1;
    QTimer* Autostart;
    QTimer* AutoUpdate;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    // The photo ID field against the album fields: only one of the two can be typed in.
    void EnableSinglePhotoFields(bool single);

    const rtl::TSettings Settings;
    const std::string ProgramFolder;
    std::unique_ptr<scan::TScanRun> ScanRun;
};

} // namespace app
