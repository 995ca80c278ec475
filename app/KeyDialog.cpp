#include "app/KeyDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/QtText.h"
#include "app/WindowThreadCalls.h"
#include "base/Errors.h"
#include "base/Format.h"
#include "base/Translation.h"
#include "base/Trim.h"
#include "flickr/KeyCheck.h"

namespace app {

namespace {

constexpr const char* KeyPageAddress = "https://www.flickr.com/services/apps/create/";

constexpr const char* WhyText =
    "Flickr gives each member a key of their own: keys built into programs are shut off when many people use them.";

QLabel* WrappedLabel(const std::string& text, const char* name)
{
    auto* label = new QLabel(ToQt(text));
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

std::string KeyPlaceText(KeyPlace place, const std::string& filePath)
{
    switch (place) {
    case KeyPlace::Keyring: return base::_("The key is kept in the desktop's keyring.");
    case KeyPlace::File:
        return base::FillIn(base::_("No keyring answers: the key is kept in %s, which only you can read."), {filePath});
    case KeyPlace::Nowhere: break;
    }
    return base::_("No key is kept.");
}

KeyDialog::KeyDialog(QWidget* parent, KeyKeeper& keeper, std::string serviceBaseUrl, bool keyGiven,
                     std::function<void(const std::string&)> openAddress)
    : QDialog(parent),
      m_keeper(keeper),
      m_serviceBaseUrl(std::move(serviceBaseUrl)),
      m_calls(new WindowThreadCalls(this))
{
    setObjectName(QStringLiteral("KeyDialog"));
    setWindowTitle(ToQt(base::_("Flickr key")));

    auto* link = WrappedLabel("<a href=\"" + std::string(KeyPageAddress) + "\">" +
                                  base::_("Get a key of your own from Flickr") + "</a>",
                              "keyPageLink");
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(link, &QLabel::linkActivated, this,
            [openAddress](const QString& address) { RunHandler([&] { openAddress(FromQt(address)); }); });

    m_keyEdit = new QLineEdit;
    m_keyEdit->setObjectName(QStringLiteral("keyEdit"));
    m_keyEdit->setMinimumWidth(m_keyEdit->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('0'))));
    m_secretEdit = new QLineEdit;
    m_secretEdit->setObjectName(QStringLiteral("secretEdit"));
    m_secretEdit->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(ToQt(base::_("Key")), m_keyEdit);
    fields->addRow(ToQt(base::_("Secret")), m_secretEdit);

    m_placeLabel = WrappedLabel(base::_("Looking for a kept key..."), "placeLabel");
    m_problemLabel = WrappedLabel("", "problemLabel");
    m_problemLabel->setStyleSheet(QStringLiteral("color: #a00000"));

    auto* buttons = new QDialogButtonBox;
    m_saveButton = buttons->addButton(ToQt(base::_("Save")), QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    m_forgetButton = buttons->addButton(ToQt(base::_("Forget the key")), QDialogButtonBox::DestructiveRole);
    m_forgetButton->setObjectName(QStringLiteral("forgetButton"));
    m_forgetButton->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Save and Forget finish later, once the check and the keyring have answered.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { RunHandler([this] { CheckAndSave(); }); });
    connect(m_forgetButton, &QPushButton::clicked, this, [this] { RunHandler([this] { Forget(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(base::_(WhyText), "whyLabel"));
    layout->addWidget(link);
    layout->addLayout(fields);
    if (keyGiven)
        layout->addWidget(WrappedLabel(base::_("QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET are set: Quillmark "
                                               "uses them, not the key kept here, while they are."),
                                       "environmentLabel"));
    layout->addWidget(m_placeLabel);
    layout->addWidget(m_problemLabel);
    layout->addWidget(buttons);
    setTabOrder(m_keyEdit, m_secretEdit);
    m_keyEdit->setFocus();

    QPointer<KeyDialog> box(this);
    m_keeper.Load([box](const KeptKey& kept) {
        if (box)
            box->ShowKept(kept);
    });
}

KeyDialog::~KeyDialog()
{
    m_closing = true;
    m_check.Stop();
    m_calls->Close();
    m_check.Join();
}

void KeyDialog::ShowKept(const KeptKey& kept)
{
    if (kept.Pair) {
        m_placeLabel->setText(ToQt(KeyPlaceText(kept.Place, m_keeper.FilePath())));
        // What the user has begun to type stays.
        if (m_keyEdit->text().isEmpty() && m_secretEdit->text().isEmpty()) {
            m_keyEdit->setText(ToQt(kept.Pair->Key));
            m_secretEdit->setText(ToQt(kept.Pair->Secret));
        }
    } else if (kept.KeyringAnswers) {
        m_placeLabel->setText(ToQt(base::_("Save keeps the key in the desktop's keyring.")));
    } else {
        m_placeLabel->setText(
            ToQt(base::FillIn(base::_("No keyring answers: Save keeps the key in %s, which only you can read."),
                              {m_keeper.FilePath()})));
    }
    m_forgetButton->setEnabled(kept.Pair.has_value());
}

void KeyDialog::SetBusy(bool busy)
{
    m_saveButton->setEnabled(!busy);
    m_keyEdit->setReadOnly(busy);
    m_secretEdit->setReadOnly(busy);
}

void KeyDialog::CheckAndSave()
{
    if (m_check.Busy())
        return;
    const ApiKeyPair pair{std::string(base::Trim(FromQt(m_keyEdit->text()))),
                          std::string(base::Trim(FromQt(m_secretEdit->text())))};
    if (pair.Key.empty() || pair.Secret.empty()) {
        m_problemLabel->setText(ToQt(base::_("Type the key and its secret.")));
        return;
    }
    SetBusy(true);
    m_problemLabel->setText(ToQt(base::_("Asking Flickr whether it knows the key...")));
    struct Outcome {
        std::optional<std::string> Refusal;
        std::optional<std::string> Failure;
    };
    auto outcome = std::make_shared<Outcome>();
    m_check.Start(
        [outcome, pair, url = m_serviceBaseUrl] {
            try {
                outcome->Refusal = flickr::RefusalOfKey(pair.Key, pair.Secret, url);
            } catch (const base::Error& error) {
                outcome->Failure = error.Message;
            }
        },
        [this, outcome, pair] {
            if (m_closing)
                return;
            if (outcome->Failure || outcome->Refusal) {
                SetBusy(false);
                m_problemLabel->setText(ToQt(outcome->Refusal
                                                 ? *outcome->Refusal
                                                 : base::_("Flickr could not be reached: ") + *outcome->Failure));
                return;
            }
            KeepCheckedPair(pair);
        });
}

void KeyDialog::KeepCheckedPair(const ApiKeyPair& pair)
{
    m_problemLabel->clear();
    QPointer<KeyDialog> box(this);
    m_keeper.Save(pair, [box, pair](KeyPlace place) {
        if (!box)
            return;
        if (place == KeyPlace::Nowhere) {
            box->SetBusy(false);
            return;
        }
        box->m_saved = pair;
        box->m_savedPlace = place;
        box->accept();
    });
}

void KeyDialog::Forget()
{
    m_forgetButton->setEnabled(false);
    QPointer<KeyDialog> box(this);
    m_keeper.Forget([box] {
        if (!box)
            return;
        box->m_forgotten = true;
        box->m_keyEdit->clear();
        box->m_secretEdit->clear();
        box->m_placeLabel->setText(ToQt(base::_("The key is forgotten.")));
    });
}

} // namespace app
