/*
 * Checks rtl::TStringList by what its public members show: cutting text into lines, joining items
 * back with CR LF, finding the value of a Name=value line, refusing bad indexes, and saving to and
 * loading from a file. The first four tests work in memory on a list of their own. The file tests
 * use the StringListFiles fixture, whose temporary folder gives each test its paths.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/WholeFile.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(StringList, SetTextCutsAtEveryKindOfLineEnd)
{
    // CR LF is one line end but LF CR is two, so "a\n\rb" has an empty line in the middle. A line
    // end closes a line and does not open another: "\n" gives one empty item, not two.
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
        rtl::TStringList list;
        // SetText must replace this item, also when the new text is empty.
        list.Add("old");
        list.SetText(c.Text);
        EXPECT_EQ(list.Lines, c.Expected);
    }
}

TEST(StringList, TextEndsEveryItemWithCrLf)
{
    rtl::TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("a");
    list.Add("");
    // A break inside an item is written as it stands, so these three items would read back as
    // four.
    list.Add("b\r\nc");
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\nc\r\n");
}

TEST(StringList, ValuesFindTheFirstNameInAnyCase)
{
    rtl::TStringList list;
    list.SetText("# comment\nuserid=first\nUSERID=second\nToken=a=b==\nEmpty=\nplain");
    // The first "=" splits name from value, so Token keeps "a=b==".
    EXPECT_EQ(list.Values("UserID"), "first");
    EXPECT_EQ(list.Values("TOKEN"), "a=b==");
    EXPECT_EQ(list.Values("empty"), "");
    EXPECT_EQ(list.Values("plain"), "");
    // The whole name has to match; "User" is just the start of "userid".
    EXPECT_EQ(list.Values("User"), "");
    EXPECT_EQ(list.Values("missing"), "");
}

TEST(StringList, IndexErrorsNameTheIndexAndChangeNothing)
{
    rtl::TStringList list;
    list.Add("only");
    // With one item the sole valid index is 0: these lie below it, directly past the end and far
    // past it.
    for (int index : {-1, 1, 5}) {
        try {
            list.Delete(index);
            ADD_FAILURE() << index;
        } catch (const rtl::EListError& error) {
            EXPECT_EQ(error.Message, "List index out of bounds (" + std::to_string(index) + ")");
        }
        EXPECT_THROW(list[index], rtl::EListError);
    }
    EXPECT_EQ(list.Lines, Lines{"only"});
}

class StringListFiles : public ::testing::Test {
protected:
    TempFolder Temp;
    // Must stay below Temp, because members are initialised in the order they are declared.
    fs::path Folder = Temp.Path;
};

TEST_F(StringListFiles, SaveWritesCrLfAndLoadReadsItBack)
{
    const std::string path = (Folder / "User.dat").string();
    // Longer than the 25 bytes saved next, so leftovers would show if saving did not truncate. The
    // temporary stream closes at the end of this statement, before SaveToFile opens the path.
    std::ofstream(path) << "old content that is longer than the new one\n";
    rtl::TStringList list;
    list.Add("UserID=1@N00");
    list.Add("Token=x\xe9y");
    list.SaveToFile(path);

    EXPECT_EQ(ReadWholeFile(path), "UserID=1@N00\r\nToken=x\xe9y\r\n");

    rtl::TStringList loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Lines, list.Lines);
}

TEST_F(StringListFiles, FilesThatCannotBeUsedRaiseInOutErrors)
{
    rtl::TStringList list;
    list.Add("kept");
    const std::string missing = (Folder / "missing.txt").string();
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE() << "loaded";
    } catch (const rtl::EInOutError& error) {
        EXPECT_NE(error.Message.find(missing), std::string::npos) << error.Message;
    }
    // A folder opens like a file but cannot be read.
    EXPECT_THROW(list.LoadFromFile(Folder.string()), rtl::EInOutError);
    EXPECT_THROW(list.SaveToFile((Folder / "no" / "such" / "folder.txt").string()), rtl::EInOutError);
    EXPECT_EQ(list.Lines, Lines{"kept"});
}
