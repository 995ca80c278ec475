#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/WholeFile.h"
#include "base/Errors.h"
#include "base/StringList.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(StringList, SetTextCutsAtEveryKindOfLineEnd)
{
    const struct {
        const char* Text;
        Lines Expected;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\nx", {"", "", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Text)));
        base::StringList list;
        list.Add("old");
        list.SetText(c.Text);
        EXPECT_EQ(list.Lines, c.Expected);
    }
}

TEST(StringList, TextEndsEveryItemWithCrLf)
{
    base::StringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("a");
    list.Add("");
    list.Add("b\r\nc");
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\nc\r\n");
}

TEST(StringList, ValuesFindTheFirstNameInAnyCase)
{
    base::StringList list;
    list.SetText("# comment\nuserid=first\nUSERID=second\nToken=a=b==\nEmpty=\nplain");
    EXPECT_EQ(list.Values("UserID"), "first");
    EXPECT_EQ(list.Values("TOKEN"), "a=b==");
    EXPECT_EQ(list.Values("empty"), "");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("User"), "");
    EXPECT_EQ(list.Values("missing"), "");
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    base::StringList list;
    list.Add("only");
    for (int index : {-1, 1, 5}) {
        try {
            list[index];
            ADD_FAILURE() << index;
        } catch (const base::ListError& error) {
            EXPECT_EQ(error.Message, "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(list.Lines, Lines{"only"});
}

class StringListFiles : public ::testing::Test {
protected:
    TempFolder m_temp;
    fs::path m_folder = m_temp.Path;
};

TEST_F(StringListFiles, LoadReadsTheLinesOfAFile)
{
    const std::string path = (m_folder / "User.dat").string();
    std::ofstream(path) << "UserID=1@N00\r\nToken=x\xe9y\r\n";
    base::StringList loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Lines, (Lines{"UserID=1@N00", "Token=x\xe9y"}));
}

TEST_F(StringListFiles, FilesThatCannotBeReadRaiseFileErrors)
{
    base::StringList list;
    list.Add("kept");
    const std::string missing = (m_folder / "missing.txt").string();
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE() << "loaded";
    } catch (const base::FileError& error) {
        EXPECT_NE(error.Message.find(missing), std::string::npos) << error.Message;
    }
    // A folder opens like a file but cannot be read.
    EXPECT_THROW(list.LoadFromFile(m_folder.string()), base::FileError);
    EXPECT_EQ(list.Lines, Lines{"kept"});
}
