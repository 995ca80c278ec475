#include <gtest/gtest.h>

#include "groups/GroupList.h"
#include "base/Translation.h"
#include "tests/support/RecordingWindow.h"

using groups::Group;
using groups::GroupTable;
using groups::LoadGroupList;
using groups::ReadGroupLine;
using Lines = std::vector<std::string>;

namespace {

base::StringList LinesOf(const std::string& text)
{
    base::StringList lines;
    lines.SetText(text);
    return lines;
}

// The box text: the fault, a blank line, then the six values as read.
std::string Box(const std::string& fault, const Lines& values)
{
    std::string text = fault + "\r\n";
    for (const std::string& value : values)
        text += "\r\n" + value;
    return text;
}

std::string GroupText(int n)
{
    const std::string id = std::to_string(n);
    return "[G" + id + "]\nmark" + id + "\n\n" + id + "\n-\n-\n";
}

std::string Groups(int count)
{
    std::string file;
    for (int i = 1; i <= count; ++i)
        file += GroupText(i);
    return file;
}

const std::string Checking = "status:Checking the groups list";

} // namespace

TEST(ReadGroupLine, ReturnsTrimmedValuesAndSkipsComments)
{
    base::StringList lines = LinesOf("  # comment\n\t[A]\x01 \n\n#another\n   \n  mark  text \r\n#last");
    Lines values;
    size_t next = 0;
    for (int i = 0; i < 5; ++i)
        values.push_back(ReadGroupLine(lines, next));
    EXPECT_EQ(values, (Lines{"[A]", "", "", "mark  text", ""}));
    EXPECT_EQ(next, lines.Lines.size());

    // Only the lines looked at are passed.
    lines = LinesOf("#c\nfirst\nsecond");
    next = 0;
    EXPECT_EQ(ReadGroupLine(lines, next), "first");
    EXPECT_EQ(next, 2u);
}

TEST(LoadGroupList, ReportsEveryFaultWithTheGroupAsRead)
{
    const struct {
        const char* Name;
        std::string File;
        bool Loaded;
        int Count;
        Lines Events;
    } cases[] = {
        {"empty file", "", true, 0, {Checking, "status:The list contains 0 groups"}},
        {"only comments", "# one\n  # two\n", true, 0, {Checking, "status:The list contains 0 groups"}},
        {"two groups and blank lines after",
         GroupText(1) + GroupText(2) + "\n\n\n",
         true,
         2,
         {Checking, "status:The list contains 2 groups"}},
        {"six blank lines end the list",
         GroupText(1) + "\n\n\n\n\n\n" + GroupText(2),
         true,
         1,
         {Checking, "status:The list contains 1 groups"}},
        // Read in time linear in the lines: removing each line as it was read took minutes here.
        {"comment lines by the hundred thousand",
         [] {
             std::string file;
             for (int i = 0; i < 300000; ++i)
                 file += "#\n";
             return file + GroupText(1) + file;
         }(),
         true,
         1,
         {Checking, "status:The list contains 1 groups"}},
        {"comments inside a group",
         "[A]\n# marker follows\nmark\n#\n\n3\n# none\n-\n-\n",
         true,
         1,
         {Checking, "status:The list contains 1 groups"}},
        {"blank line between groups",
         GroupText(1) + "\n" + GroupText(2),
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", {"", "[G2]", "mark2", "", "2", "-"})}},
        {"name of two characters",
         "[]\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", {"[]", "mark", "", "1", "1", "1"})}},
        {"name without its last bracket",
         "[A\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", {"[A", "mark", "", "1", "1", "1"})}},
        {"name without its first bracket",
         "A]\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", {"A]", "mark", "", "1", "1", "1"})}},
        {"empty marker",
         "[A]\n\ndef\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("DEF1 string cannot be empty", {"[A]", "", "def", "1", "1", "1"})}},
        {"name checked before marker",
         "A\n\n\n\n\n",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", {"A", "", "", "", "", ""})}},
        {"dash as required",
         "[A]\nmark\n\n-\n-\n-",
         false,
         0,
         {Checking, "message:" + Box("The \"Required awards\" line contains an invalid number",
                                     {"[A]", "mark", "", "--->-", "-", "-"})}},
        {"last group cut short",
         GroupText(1) + "[B]\nmarkB\ndef",
         false,
         0,
         {Checking, "message:" + Box("The \"Required awards\" line contains an invalid number",
                                     {"[B]", "markB", "def", "--->", "", ""})}},
        {"second chance not a number",
         "[A]\nmark\n\n5\nthree\nx",
         false,
         0,
         {Checking, "message:" + Box("The \"Second chance\" line contains an invalid number",
                                     {"[A]", "mark", "", "5", "--->three", "x"})}},
        {"last chance not a number",
         "[A]\nmark\n\n5\n3\n1.5",
         false,
         0,
         {Checking, "message:" + Box("The \"Last chance\" line contains an invalid number",
                                     {"[A]", "mark", "", "5", "3", "--->1.5"})}},
        {"number too large for 32 bits",
         "[A]\nmark\n\n4294967296\n3\n1",
         false,
         0,
         {Checking, "message:" + Box("The \"Required awards\" line contains an invalid number",
                                     {"[A]", "mark", "", "--->4294967296", "3", "1"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        base::StringList lines = LinesOf(c.File);
        GroupTable table;
        for (int i = 0; i < 7; ++i)
            table.AddGroup();
        RecordingWindow window;
        EXPECT_EQ(LoadGroupList(lines, table, window), c.Loaded);
        EXPECT_EQ(table.GroupCount(), c.Count);
        EXPECT_EQ(window.Events, c.Events);
    }
}

TEST(LoadGroupList, StoresTheValuesOfEachGroup)
{
    base::StringList lines = LinesOf("# awards\r\n"
                                     "[Gold Circle]\r\n"
                                     "  GOLD AWARD  \r\n"
                                     "[!]seen in\r\n"
                                     "70000\r\n"
                                     "-1\r\n"
                                     "-\r\n"
                                     "[ ]\r\n"
                                     "silver\r\n"
                                     "\r\n"
                                     "$10\r\n"
                                     "0x3\r\n"
                                     "65535\r\n");
    GroupTable table;
    RecordingWindow window;
    ASSERT_TRUE(LoadGroupList(lines, table, window));
    ASSERT_EQ(table.GroupCount(), 2);

    const Group& gold = table[1];
    EXPECT_EQ(gold.Name, "Gold Circle");
    EXPECT_EQ(gold.Marker, "GOLD AWARD");
    EXPECT_EQ(gold.Refinement, "[!]seen in");
    EXPECT_EQ(gold.Required, 4464);
    EXPECT_EQ(gold.SecondChance, 65535);
    EXPECT_EQ(gold.LastChance, 65535);

    const Group& silver = table[2];
    EXPECT_EQ(silver.Name, " ");
    EXPECT_EQ(silver.Refinement, "");
    EXPECT_EQ(silver.Required, 16);
    EXPECT_EQ(silver.SecondChance, 3);
    EXPECT_EQ(silver.LastChance, 65535);
    EXPECT_EQ(window.Status, "The list contains 2 groups");
}

TEST(LoadGroupList, StopsAtTheFaultyGroupAndUsesNone)
{
    base::StringList lines = LinesOf(GroupText(1) + "[B]\n\n\n1\n1\n1\n" + GroupText(3));
    GroupTable table;
    RecordingWindow window;
    EXPECT_FALSE(LoadGroupList(lines, table, window));
    EXPECT_EQ(table.GroupCount(), 0);
    EXPECT_EQ(window.Status, "Checking the groups list");
    // The group after the faulty one is not read.
    EXPECT_EQ(lines.Lines, LinesOf(GroupText(3)).Lines);
}

TEST(LoadGroupList, TakesFiveHundredGroupsAndRefusesMore)
{
    const std::string file = Groups(500);
    {
        base::StringList lines = LinesOf(file);
        GroupTable table;
        RecordingWindow window;
        EXPECT_TRUE(LoadGroupList(lines, table, window));
        EXPECT_EQ(table.GroupCount(), 500);
        EXPECT_EQ(table[500].Name, "G500");
        EXPECT_EQ(window.Status, "The list contains 500 groups");
    }
    base::StringList lines = LinesOf(file + GroupText(501));
    GroupTable table;
    RecordingWindow window;
    EXPECT_FALSE(LoadGroupList(lines, table, window));
    EXPECT_EQ(table.GroupCount(), 0);
    EXPECT_EQ(window.Messages,
              Lines{Box("The list contains more than 500 groups", {"[G501]", "mark501", "", "501", "-", "-"})});
}

TEST(LoadGroupList, ShowsItsTextsInTheUsersLanguage)
{
    ASSERT_EQ(base::LoadTranslation(QUILL_CATALOGUE_ROOT, "it_IT"), std::nullopt);
    const struct {
        std::string File;
        std::string Last; // the last event
    } cases[] = {
        {GroupText(1) + GroupText(2), "status:L'elenco contiene 2 gruppi"},
        {"A\nm\n\n1\n1\n1", "message:" + Box("Il nome del gruppo è errato", {"A", "m", "", "1", "1", "1"})},
        {"[A]\n\n\n1\n1\n1", "message:" + Box("La stringa DEF1 non può essere vuota", {"[A]", "", "", "1", "1", "1"})},
        {"[A]\nm\n\nx\n1\n1", "message:" + Box("La riga \"Premi richiesti\" contiene un numero non valido",
                                               {"[A]", "m", "", "--->x", "1", "1"})},
        {"[A]\nm\n\n1\nx\n1", "message:" + Box("La riga \"Seconda possibilità\" contiene un numero non valido",
                                               {"[A]", "m", "", "1", "--->x", "1"})},
        {"[A]\nm\n\n1\n1\nx", "message:" + Box("La riga \"Ultima possibilità\" contiene un numero non valido",
                                               {"[A]", "m", "", "1", "1", "--->x"})},
        {Groups(501),
         "message:" + Box("L'elenco contiene più di 500 gruppi", {"[G501]", "mark501", "", "501", "-", "-"})},
    };
    for (const auto& c : cases) {
        base::StringList lines = LinesOf(c.File);
        GroupTable table;
        RecordingWindow window;
        LoadGroupList(lines, table, window);
        ASSERT_EQ(window.Events.size(), 2u);
        EXPECT_EQ(window.Events[0], "status:Controllo dell'elenco dei gruppi");
        EXPECT_EQ(window.Events[1], c.Last);
    }
    base::UnloadTranslation();
}
