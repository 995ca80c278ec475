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
        auto* layout = new QVBoxLayout(&Window);
        Spin = new app::TIntSpinEdit(1, 500, 10, &Window);
        Other = new QLineEdit(&Window);
        layout->addWidget(Spin);
        layout->addWidget(Other);
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    void Type(const QString& keys)
    {
        Spin->setFocus(Qt::TabFocusReason);
        Spin->selectAll();
        QTest::keyClick(Spin, Qt::Key_Delete);
        QTest::keyClicks(Spin, keys);
    }

    void Leave() { Other->setFocus(Qt::TabFocusReason); }

    QWidget Window;
    app::TIntSpinEdit* Spin = nullptr;
    QLineEdit* Other = nullptr;
};

TEST_F(SpinEditTest, LeavingBringsTypedNumberIntoRange)
{
    const struct {
        const char* Typed;
        int BeforeLeaving;
        int AfterLeaving;
    } cases[] = {
        {"0", 0, 1},
        {"999", 999, 500},
        {"-5", -5, 1},
        {"250", 250, 250},
        {"500", 500, 500},
        {"", 1, 1},    // no text reads as the minimum
        {"-", 1, 1},   // nor does a sign alone
    };
    for (const auto& c : cases) {
        Type(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Spin->Value(), c.BeforeLeaving) << c.Typed;
        Leave();
        EXPECT_EQ(Spin->Value(), c.AfterLeaving) << c.Typed;
        EXPECT_EQ(Spin->text(), QString::number(c.AfterLeaving)) << c.Typed;
    }
}

TEST_F(SpinEditTest, LettersCannotBeTyped)
{
    Type(QStringLiteral("4x2"));
    EXPECT_EQ(Spin->text(), QStringLiteral("42"));
}

TEST_F(SpinEditTest, SettingAndSteppingStayInRange)
{
    Spin->SetValue(0);
    EXPECT_EQ(Spin->Value(), 1);
    Spin->stepBy(-1);
    EXPECT_EQ(Spin->Value(), 1);
    Spin->SetValue(1000);
    EXPECT_EQ(Spin->Value(), 500);
    Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 500);
    Spin->stepBy(-10);
    EXPECT_EQ(Spin->Value(), 490);

    // Stepping from a typed value beyond the range starts from the range's edge.
    Type(QStringLiteral("2147483647"));
    Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 500);
}

TEST_F(SpinEditTest, ArrowKeysStep)
{
    Spin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Spin, Qt::Key_Up);
    EXPECT_EQ(Spin->Value(), 11);
    QTest::keyClick(Spin, Qt::Key_Down);
    QTest::keyClick(Spin, Qt::Key_Down);
    EXPECT_EQ(Spin->Value(), 9);
}

} // namespace
