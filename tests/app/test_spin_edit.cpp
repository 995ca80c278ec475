/*
 * Checks how an integer spin edit keeps its value in range, depending on where the value comes
 * from. Values set by code or reached by stepping are clamped at once, while typed ones stand as
 * typed until the focus leaves the field. The fixture therefore pairs the spin edit with a second
 * field in a real window: a test types, reads the raw value, moves the focus away and reads the
 * corrected one.
 */
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/IntSpinEdit.h"

namespace {

// A shown window holding the spin edit and a second field, so the focus can really leave it.
class SpinEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_spin = new app::IntSpinEdit(1, 500, 10, &m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_spin);
        layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
        // Focus changes reach the fields only in an active window, so a test that went on without
        // it would fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    void Type(const QString& keys)
    {
        m_spin->setFocus(Qt::TabFocusReason);
        // The old text is selected and deleted first, so empty keys leave an empty field rather
        // than the previous number.
        m_spin->selectAll();
        QTest::keyClick(m_spin, Qt::Key_Delete);
        QTest::keyClicks(m_spin, keys);
    }

    void Leave() { m_other->setFocus(Qt::TabFocusReason); }

    QWidget m_window;
    app::IntSpinEdit* m_spin = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(SpinEditTest, LeavingBringsTypedNumberIntoRange)
{
    const struct {
        const char* Typed;
        int BeforeLeaving;
        int AfterLeaving;
    } cases[] = {
        {"0", 0, 1},       {"999", 999, 500}, {"-5", -5, 1},
        {"250", 250, 250}, {"500", 500, 500}, {"", 1, 1}, // no text reads as the minimum
        {"-", 1, 1},                                      // nor does a sign alone
    };
    for (const auto& c : cases) {
        Type(QString::fromLatin1(c.Typed));
        EXPECT_EQ(m_spin->Value(), c.BeforeLeaving) << c.Typed;
        Leave();
        EXPECT_EQ(m_spin->Value(), c.AfterLeaving) << c.Typed;
        // The text is compared as well, since "" and "-" already read as 1 before the field itself
        // shows it.
        EXPECT_EQ(m_spin->text(), QString::number(c.AfterLeaving)) << c.Typed;
    }
}

TEST_F(SpinEditTest, LettersCannotBeTyped)
{
    Type(QStringLiteral("4x2"));
    EXPECT_EQ(m_spin->text(), QStringLiteral("42"));
}

TEST_F(SpinEditTest, SettingAndSteppingStayInRange)
{
    m_spin->SetValue(0);
    EXPECT_EQ(m_spin->Value(), 1);
    m_spin->stepBy(-1);
    EXPECT_EQ(m_spin->Value(), 1);
    m_spin->SetValue(1000);
    EXPECT_EQ(m_spin->Value(), 500);
    m_spin->stepBy(1);
    EXPECT_EQ(m_spin->Value(), 500);
    m_spin->stepBy(-10);
    EXPECT_EQ(m_spin->Value(), 490);

    // Stepping from a typed value beyond the range starts from the range's edge.
    Type(QStringLiteral("2147483647"));
    // The typed number is the largest 32-bit int, so adding 1 to it directly would overflow;
    // clamped to 500 first, the step then stays at 500.
    m_spin->stepBy(1);
    EXPECT_EQ(m_spin->Value(), 500);
}

TEST_F(SpinEditTest, ArrowKeysStep)
{
    m_spin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_spin, Qt::Key_Up);
    EXPECT_EQ(m_spin->Value(), 11);
    QTest::keyClick(m_spin, Qt::Key_Down);
    QTest::keyClick(m_spin, Qt::Key_Down);
    EXPECT_EQ(m_spin->Value(), 9);
}

} // namespace

namespace {

// "Photos to check" offers "All" as its lowest value: shown, typed or stepped to.
TEST_F(SpinEditTest, TheMinimumShowsAndTakesTheSpecialValueText)
{
    auto* all = new app::IntSpinEdit(0, 9999999, 10, &m_window);
    all->setSpecialValueText(QStringLiteral("All"));
    all->SetValue(0);
    EXPECT_EQ(all->text(), QStringLiteral("All"));
    EXPECT_EQ(all->Value(), 0);
    all->SetValue(20000);
    EXPECT_EQ(all->Value(), 20000);
    all->SetValue(1);
    all->stepBy(-1);
    EXPECT_EQ(all->text(), QStringLiteral("All"));
    all->stepBy(1);
    EXPECT_EQ(all->Value(), 1);

    // validate takes both arguments by reference, hence the named variables. "al" passes as the
    // start of "All" in any case, "ax" matches nothing.
    QString typed = QStringLiteral("al");
    int at = 2;
    EXPECT_EQ(all->validate(typed, at), QValidator::Acceptable);
    typed = QStringLiteral("ax");
    EXPECT_EQ(all->validate(typed, at), QValidator::Invalid);
}

} // namespace
