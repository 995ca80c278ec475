#include "app/PreferencesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/Application.h"
#include "app/NotificationSetting.h"
#include "app/QtText.h"
#include "base/Settings.h"
#include "base/Translation.h"

namespace app {

namespace {

bool EnvironmentSets(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A control the environment overrides: greyed, its tooltip naming the variable.
void ShowOverridden(QWidget* control, const char* variable)
{
    control->setEnabled(false);
    control->setToolTip(ToQt(std::string(variable) + base::_(" is set: it wins while it is.")));
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, std::string dataFolder, std::function<void()> openKeyBox)
    : QDialog(parent), m_path(dataFolder + PreferencesFileName)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(ToQt(base::_("Preferences")));
    m_preferences = ReadPreferences(m_path);

    m_notifyCheck = new QCheckBox(ToQt(base::_("Tell me when a photo passes")));
    m_notifyCheck->setObjectName(QStringLiteral("notifyCheck"));
    m_notifyCheck->setChecked(NotificationsWanted(dataFolder));
    if (EnvironmentSets("QUILLMARK_NOTIFY"))
        ShowOverridden(m_notifyCheck, "QUILLMARK_NOTIFY");

    m_rereadDaysEdit = new QSpinBox;
    m_rereadDaysEdit->setObjectName(QStringLiteral("rereadDaysEdit"));
    m_rereadDaysEdit->setRange(0, 3650);
    const int environmentDays = base::ReadSettingsFromEnvironment().RereadDays;
    m_rereadDaysEdit->setValue(EnvironmentSets("QUILLMARK_REREAD_DAYS") && environmentDays >= 0
                                   ? environmentDays
                                   : m_preferences.RereadDays.value_or(base::Settings().RereadDays));
    if (EnvironmentSets("QUILLMARK_REREAD_DAYS"))
        ShowOverridden(m_rereadDaysEdit, "QUILLMARK_REREAD_DAYS");

    auto* keyButton = new QPushButton(ToQt(base::_("Flickr key...")));
    keyButton->setObjectName(QStringLiteral("keyButton"));
    connect(keyButton, &QPushButton::clicked, this, [openKeyBox] { RunHandler(openKeyBox); });

    auto* fields = new QFormLayout;
    fields->addRow(m_notifyCheck);
    fields->addRow(ToQt(base::_("Read a stored photo again after (days)")), m_rereadDaysEdit);
    fields->addRow(keyButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { RunHandler([this] { Save(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void PreferencesDialog::Save()
{
    // Only what the user could change here: a setting the environment overrides keeps its value.
    Preferences preferences = m_preferences;
    if (m_notifyCheck->isEnabled())
        preferences.Notifications = m_notifyCheck->isChecked();
    if (m_rereadDaysEdit->isEnabled())
        preferences.RereadDays = m_rereadDaysEdit->value();
    WritePreferences(m_path, preferences);
    accept();
}

} // namespace app
