// The Preferences box and what it keeps in Preferences.dat: notifications and the re-read days,
// the environment winning over both while it sets them.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "app/NotificationSetting.h"
#include "app/Preferences.h"
#include "app/PreferencesDialog.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowControls.h"

namespace {

// Sets an environment variable for one scope (unset when value is null), as it was afterwards.
class EnvironmentVariable {
public:
    // The name is kept as a pointer, not copied, so it must outlive the object; the tests pass
    // string literals.
    EnvironmentVariable(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied into a string before the change below, because setenv and
        // unsetenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_previous = old;
        // Null and "" are different states: null removes the variable, "" leaves it set but empty.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // No previous value means the variable did not exist, so it is removed again rather than left
    // empty.
    ~EnvironmentVariable() { m_previous ? setenv(m_name, m_previous->c_str(), 1) : unsetenv(m_name); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

TEST(Preferences, NotificationsEnvironmentThenChoiceThenOn)
{
    // With a null environment the stored choice decides, and with neither the answer is true. The
    // "" row expects the stored false, so an empty variable counts as unset. Rows such as "off"
    // over true and "on" over false store the opposite, to show that the environment wins.
    const struct {
        const char* environment;
        std::optional<bool> stored;
        bool wanted;
    } cases[] = {
        {nullptr, std::nullopt, true}, {nullptr, false, false}, {nullptr, true, true},      {"", false, false},
        {"off", true, false},          {"OFF", true, false},    {"0", std::nullopt, false}, {"no", true, false},
        {"on", false, true},           {"1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment ? c.environment : "(unset)") + " " +
                     (c.stored ? std::to_string(*c.stored) : "(absent)"));
        TempFolder data;
        if (c.stored)
            app::WritePreferences(data.File(app::PreferencesFileName), {c.stored, std::nullopt});
        const EnvironmentVariable notify("QUILLMARK_NOTIFY", c.environment);
        EXPECT_EQ(app::NotificationsWanted(data.Folder()), c.wanted);
    }
}

TEST(Preferences, RereadDaysEnvironmentThenChoiceThenSetting)
{
    EXPECT_EQ(app::EffectiveRereadDays(nullptr, 7, {}), 7);
    EXPECT_EQ(app::EffectiveRereadDays(nullptr, 7, {std::nullopt, 2}), 2);
    EXPECT_EQ(app::EffectiveRereadDays("", 7, {std::nullopt, 2}), 2);
    EXPECT_EQ(app::EffectiveRereadDays("30", 30, {std::nullopt, 2}), 30);
    // "x" is no number, yet being non-empty it still shuts out the stored 2, and the second
    // argument comes back as given, here -1.
    EXPECT_EQ(app::EffectiveRereadDays("x", -1, {std::nullopt, 2}), -1);
}

TEST(Preferences, BoxKeepsChoicesEnvironmentShownAndKept)
{
    TempFolder data;
    const EnvironmentVariable notify("QUILLMARK_NOTIFY", nullptr);
    {
        // Unset only inside this block, so the first box takes an edit; the second box further
        // down runs with 30 set.
        const EnvironmentVariable days("QUILLMARK_REREAD_DAYS", nullptr);
        app::PreferencesDialog box(nullptr, data.Folder(), [] {});
        auto* check = Control<QCheckBox>(box, "notifyCheck");
        auto* edit = Control<QSpinBox>(box, "rereadDaysEdit");
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(edit->value(), 3650) << "the default";
        check->setChecked(false);
        edit->setValue(3);
        QTest::mouseClick(Control<QPushButton>(box, "okButton"), Qt::LeftButton);
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
    EXPECT_EQ(data.Read(app::PreferencesFileName), "Notifications=0\r\nRereadDays=3\r\n");
    EXPECT_EQ(FileMode(data.File(app::PreferencesFileName)), 0600u);
    EXPECT_FALSE(app::NotificationsWanted(data.Folder()));

    // Set in the environment: shown greyed with its value, and the user's choice stays as it was.
    const EnvironmentVariable days("QUILLMARK_REREAD_DAYS", "30");
    app::PreferencesDialog box(nullptr, data.Folder(), [] {});
    auto* edit = Control<QSpinBox>(box, "rereadDaysEdit");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->value(), 30);
    EXPECT_FALSE(Control<QCheckBox>(box, "notifyCheck")->isChecked());
    // Changing the other choice proves that OK rewrote the file: Notifications goes from 0 to 1,
    // while RereadDays stays 3 although the greyed field showed 30.
    Control<QCheckBox>(box, "notifyCheck")->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(box, "okButton"), Qt::LeftButton);
    EXPECT_EQ(data.Read(app::PreferencesFileName), "Notifications=1\r\nRereadDays=3\r\n");
}

} // namespace
