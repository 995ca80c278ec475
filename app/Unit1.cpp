#include "app/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <initializer_list>

#include "app/Application.h"
#include "app/InputCleanup.h"
#include "app/IntSpinEdit.h"
#include "app/QtText.h"
#include "app/UpdateCheck.h"
#include "app/UserSettings.h"
#include "groups/GroupList.h"
#include "rtl/DesktopOpen.h"
#include "rtl/Exceptions.h"
#include "rtl/Translation.h"
#include "scan/ScanRun.h"

namespace app {

namespace {

constexpr int ClientWidth = 605;
constexpr int ClientHeight = 227;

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
        picture->resize(pixmap.size());
    }
    return picture;
}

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

QTimer* OneShotTimer(QObject* parent, const char* name, int interval)
{
    QTimer* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Restores the normal mouse cursor however the work in between ends.
class THourglass {
public:
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

} // namespace

TForm1::TForm1(const rtl::TSettings& settings, std::string programFolder, QWidget* parent)
    : QWidget(parent), Settings(settings), ProgramFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillmark - 1.4.6"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    MessageDisplay = [this](const std::string& text) {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), ToQt(text), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };

    CreateControls();
    SetTabOrder();
    ConnectHandlers();
    ScanRun = std::make_unique<scan::TScanRun>(*this, Groups, Settings, DataFolder, AuthToken,
                                               [this] { SaveUserSettings(); });
    FormCreate();
    Autostart->start();
    AutoUpdate->start();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls()
{
    Panel2 = Panel(this, "Panel2", {0, 0, 225, 209});
    RadioButton2 = Place<QRadioButton>(Panel2, "RadioButton2", {8, 8, 113, 17}, QStringLiteral("Personal album"));
    RadioButton2->setChecked(true);
    Label7 = Label(Panel2, "Label7", {40, 36, 81, 13}, "User ID", Qt::AlignRight);
    Edit1 = Place<QLineEdit>(Panel2, "Edit1", {128, 32, 88, 21}, QStringLiteral("00000000@N00"));
    Label6 = Label(Panel2, "Label6", {40, 64, 120, 13}, "Photos to check", Qt::AlignRight);
    NPhotoEdit = Place<TIntSpinEdit>(Panel2, "NPhotoEdit", {168, 61, 49, 22}, 1, 500, 10);
    NPhotoEdit->setAlignment(Qt::AlignRight);
    Label9 = Label(Panel2, "Label9", {40, 93, 120, 13}, "Start from", Qt::AlignRight);
    StartFromEdit = Place<TIntSpinEdit>(Panel2, "StartFromEdit", {168, 89, 49, 22}, 1, 500, 1);
    StartFromEdit->setAlignment(Qt::AlignRight);
    Bevel1 = Place<QFrame>(Panel2, "Bevel1", {12, 128, 201, 2});
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    RadioButton1 = Place<QRadioButton>(Panel2, "RadioButton1", {8, 144, 113, 17}, QStringLiteral("Single photo"));
    Label11 = Label(Panel2, "Label11", {48, 172, 73, 13}, "Photo ID", Qt::AlignRight);
    Label11->setEnabled(false);
    Edit2 = Place<QLineEdit>(Panel2, "Edit2", {128, 168, 88, 21});
    Edit2->setEnabled(false);

    Panel7 = Panel(this, "Panel7", {225, 0, 98, 120});
    Label12 = Label(Panel7, "Label12", {1, 3, 96, 13}, "Options", Qt::AlignHCenter);
    CBSimil = CheckBox(Panel7, "CBSimil", {4, 26, 90, 17}, "Similar", false);

    Panel3 = Panel(this, "Panel3", {225, 120, 98, 89});
    BTStart = Button(Panel3, "BTStart", {12, 16, 74, 21}, "Start");
    BTStop = Button(Panel3, "BTStop", {12, 58, 74, 21}, "Stop");

    const std::string icons = ProgramFolder + "html/";
    Panel4 = Panel(this, "Panel4", {323, 0, 282, 120});
    Label2 = Label(Panel4, "Label2", {1, 3, 279, 13}, "Filters", Qt::AlignHCenter);
    Image1 = Picture(Panel4, "Image1", {6, 23, 17, 17}, icons + "green.gif");
    CBL1 = CheckBox(Panel4, "CBL1", {28, 24, 145, 17}, "Passed", true);
    Image2 = Picture(Panel4, "Image2", {6, 47, 17, 17}, icons + "yellow.gif");
    CBL2 = CheckBox(Panel4, "CBL2", {28, 48, 145, 17}, "Second chance", true);
    Image3 = Picture(Panel4, "Image3", {6, 71, 17, 17}, icons + "purple.gif");
    CBL3 = CheckBox(Panel4, "CBL3", {28, 72, 145, 17}, "Desperate chance", true);
    Image4 = Picture(Panel4, "Image4", {6, 95, 17, 17}, icons + "red.gif");
    CBL4 = CheckBox(Panel4, "CBL4", {28, 96, 145, 17}, "Forget it", true);
    BTExport = Button(Panel4, "BTExport", {200, 88, 74, 21}, "Export");

    Panel1 = Panel(this, "Panel1", {323, 120, 282, 89});
    Label8 = Label(Panel1, "Label8", {1, 3, 279, 13}, "Info", Qt::AlignHCenter);
    Label01 = Label(Panel1, "Label01", {8, 24, 120, 13}, "Photos in the album :", Qt::AlignRight);
    Label1 = Label(Panel1, "Label1", {132, 24, 40, 13}, "0", Qt::AlignRight);
    Label03 = Label(Panel1, "Label03", {8, 40, 120, 13}, "Total comments :", Qt::AlignRight);
    Label3 = Label(Panel1, "Label3", {132, 40, 40, 13}, "0", Qt::AlignRight);
    Label5 = Label(Panel1, "Label5", {8, 56, 120, 13}, "Awards from groups :", Qt::AlignRight);
    Label4 = Label(Panel1, "Label4", {132, 56, 40, 13}, "0", Qt::AlignRight);
    Label10 = Label(Panel1, "Label10", {198, 70, 80, 16}, "On Flickr", Qt::AlignHCenter);
    QFont linkFont(QStringLiteral("MS Sans Serif"), 10);
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    Label10->setFont(linkFont);
    QPalette linkPalette = Label10->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label10->setPalette(linkPalette);
    Label10->setCursor(Qt::PointingHandCursor);

    StatusBar1 = Place<QStatusBar>(this, "StatusBar1", {0, 208, 605, 19});
    StatusBar1->setSizeGripEnabled(false);

    Autostart = OneShotTimer(this, "Autostart", 1000);
    AutoUpdate = OneShotTimer(this, "AutoUpdate", 250);
}

void TForm1::SetTabOrder()
{
    QWidget* const order[] = {NPhotoEdit, StartFromEdit, Edit1, Edit2, RadioButton2, RadioButton1, BTStart,
                              BTStop, CBL1, CBL2, CBL3, CBL4, BTExport, CBSimil};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    NPhotoEdit->setFocus();
}

void TForm1::ConnectHandlers()
{
    connect(Autostart, &QTimer::timeout, this, &TForm1::AutostartTimer);
    connect(AutoUpdate, &QTimer::timeout, this, &TForm1::AutoUpdateTimer);
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(RadioButton1, &QRadioButton::clicked, this, guarded(&TForm1::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, guarded(&TForm1::RadioButton2Click));
    connect(BTStart, &QPushButton::clicked, this, guarded(&TForm1::BTStartClick));
    connect(BTStop, &QPushButton::clicked, this, guarded(&TForm1::BTStopClick));
    connect(BTExport, &QPushButton::clicked, this, guarded(&TForm1::BTExportClick));
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    Label10->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit2)) {
        // Only a move to another control of this window is leaving the field; switching to
        // another window (to copy an address, say) must not clean up a half-typed text.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunHandler([this, watched] { watched == Edit1 ? Edit1Exit() : Edit2Exit(); });
    } else if (event->type() == QEvent::KeyPress && watched == Edit2) {
        if (Edit2KeyDown(*static_cast<QKeyEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label10) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            RunHandler([this] { Label10Click(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A run keeps the program alive until it returns; closing the window asks it to stop.
    BTStopClick();
    QWidget::closeEvent(event);
}

void TForm1::FormCreate()
{
    setWindowTitle(ToQt(rtl::_(FromQt(windowTitle()))));
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            label->setText(ToQt(rtl::_(FromQt(label->text()))));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setText(ToQt(rtl::_(FromQt(button->text()))));
    move(100, 100);
}

void TForm1::AutostartTimer()
{
    Autostart->stop();
    DataFolder = ProgramFolder;

    GroupLines.Clear();
    const std::string groupFile = DataFolder + "GroupInfo.txt";
    if (!FileExists(groupFile)) {
        ShowMessage(rtl::_("Unable to find the GroupInfo.txt file"));
        close();
        QCoreApplication::quit();
        return;
    }
    GroupLines.LoadFromFile(groupFile);
    if (!groups::LoadGroupList(GroupLines, Groups, *this))
        return;

    if (const auto saved = ReadUserSettings(DataFolder + "User.dat")) {
        SetEdit1Text(saved->UserID);
        AuthToken = saved->Token;
    }
    if (Edit1Text().empty())
        ShowMessage(rtl::_("Please insert your user ID\r\n\r\nNOTE: the user ID is something like 12345678@N90"));
    SetStartEnabled(true);
}

void TForm1::AutoUpdateTimer()
{
    AutoUpdate->stop();
    {
        THourglass hourglass;
        if (IsUpdateAvailable(Caption(), Settings.UpdateCheckUrl))
            ShowMessage(rtl::_("Program updates available at ") + Settings.UpdatePageUrl);
    }
    SetStartEnabled(true);
}

void TForm1::EnableSinglePhotoFields(bool single)
{
    Label11->setEnabled(single);
    Edit2->setEnabled(single);
    if (!single)
        Edit2->clear();
    for (QWidget* albumField : std::initializer_list<QWidget*>{Edit1, Label7, NPhotoEdit, Label6, StartFromEdit, Label9})
        albumField->setEnabled(!single);
}

void TForm1::RadioButton1Click()
{
    EnableSinglePhotoFields(true);
}

void TForm1::RadioButton2Click()
{
    EnableSinglePhotoFields(false);
}

void TForm1::Edit1Exit()
{
    SetEdit1Text(CleanUserId(Edit1Text()));
}

void TForm1::Edit2Exit()
{
    Edit2->setText(QString::fromStdString(CleanPhotoPageAddress(Edit2Text(), Settings.PhotoPagePrefix)));
}

bool TForm1::Edit2KeyDown(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_A || !(key.modifiers() & Qt::ControlModifier))
        return false;
    Edit2->selectAll();
    return true;
}

void TForm1::BTStartClick()
{
    ScanRun->BTStartClick();
}

void TForm1::BTStopClick()
{
    ScanRun->BTStopClick();
}

void TForm1::BTExportClick()
{
    ScanRun->BTExportClick();
}

void TForm1::Label10Click()
{
    OpenAddress(Settings.AuthorPageUrl);
}

void TForm1::SaveUserSettings()
{
    WriteUserSettings(DataFolder + "User.dat", {Edit1Text(), AuthToken});
}

std::string TForm1::Edit1Text() const { return FromQt(Edit1->text()); }
void TForm1::SetEdit1Text(const std::string& text) { Edit1->setText(QString::fromStdString(text)); }
std::string TForm1::Edit2Text() const { return FromQt(Edit2->text()); }
int TForm1::NPhotoValue() const { return NPhotoEdit->Value(); }
void TForm1::SetNPhotoValue(int value) { NPhotoEdit->SetValue(value); }
int TForm1::StartFromValue() const { return StartFromEdit->Value(); }
void TForm1::SetStartFromValue(int value) { StartFromEdit->SetValue(value); }
bool TForm1::SimilarChecked() const { return CBSimil->isChecked(); }

bool TForm1::FilterChecked(int filter) const
{
    const QCheckBox* filters[] = {CBL1, CBL2, CBL3, CBL4};
    if (filter < 1 || filter > 4)
        throw rtl::ListIndexError(filter);
    return filters[filter - 1]->isChecked();
}

void TForm1::SetLabel1Caption(const std::string& text) { Label1->setText(QString::fromStdString(text)); }
void TForm1::SetLabel3Caption(const std::string& text) { Label3->setText(QString::fromStdString(text)); }
void TForm1::SetLabel4Caption(const std::string& text) { Label4->setText(QString::fromStdString(text)); }
void TForm1::SetStatusText(const std::string& text) { StatusBar1->showMessage(ToQt(text)); }
void TForm1::SetStartEnabled(bool enabled) { BTStart->setEnabled(enabled); }
void TForm1::SetStopEnabled(bool enabled) { BTStop->setEnabled(enabled); }
void TForm1::SetExportEnabled(bool enabled) { BTExport->setEnabled(enabled); }
std::string TForm1::Caption() const { return FromQt(windowTitle()); }
rtl::TStringList& TForm1::LineBuffer() { return Memo1; }
void TForm1::ProcessMessages() { QCoreApplication::processEvents(); }
void TForm1::ShowMessage(const std::string& text) { MessageDisplay(text); }
bool TForm1::OpenAddress(const std::string& address) { return rtl::DesktopOpen(address); }

} // namespace app
