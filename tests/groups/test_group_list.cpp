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

const std::string File = "/home/someone/Quillmark/GroupInfo.txt";

// The box text: the fault, where it lies in the file and what is wrong there, a blank line, then
// the six values as read, each with its name.
const Lines EnglishNames = {"Group name",      "Award marker",  "Refining text",
                            "Required awards", "Second chance", "Last chance"};
const Lines ItalianNames = {"Nome del gruppo", "Marcatore del premio", "Testo di affinamento",
                            "Premi richiesti", "Seconda possibilità",  "Ultima possibilità"};

std::string Box(const std::string& fault, const std::string& where, const std::string& detail, const Lines& values,
                const Lines& names = EnglishNames)
{
    std::string text = fault + "\r\n" + File + ", " + where + ": " + detail + "\r\n";
    for (size_t i = 0; i < values.size(); ++i)
        text += "\r\n" + names[i] + ": " + values[i];
    return text;
}

// The status after a fault: what, where, and that Start waits for it.
std::string Stopped(const std::string& fault, const std::string& where)
{
    return "status:" + fault + " (GroupInfo.txt, " + where + ") - Start is disabled until the file is fixed";
}

const std::string Brackets = "a group's name stands between square brackets, such as [Golden Hour Awards]";
const std::string Whole = "write a whole number";
const std::string WholeOrDash = "write a whole number, or - for none";
const std::string RequiredFault = "The \"Required awards\" line contains an invalid number";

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

TEST(ReadGroupLine, ReturnsTrimmedValuesWithTheirLinesAndSkipsComments)
{
    base::StringList lines = LinesOf("  # comment\n\t[A]\x01 \n\n#another\n   \n  mark  text \r\n#last");
    Lines values;
    std::vector<size_t> numbers;
    size_t next = 0;
    for (int i = 0; i < 5; ++i) {
        const groups::GroupValue value = ReadGroupLine(lines, next);
        values.push_back(value.Text);
        numbers.push_back(value.Line);
    }
    EXPECT_EQ(values, (Lines{"[A]", "", "", "mark  text", ""}));
    EXPECT_EQ(numbers, (std::vector<size_t>{2, 3, 5, 6, 0})); // 0: past the last line
    EXPECT_EQ(next, lines.Lines.size());

    // Only the lines looked at are passed.
    lines = LinesOf("#c\nfirst\nsecond");
    next = 0;
    EXPECT_EQ(ReadGroupLine(lines, next).Text, "first");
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
         {Checking,
          "message:" + Box("Group name is wrong", "line 7",
                           "a blank line stands where a group's name should be; separate groups with a line that "
                           "begins with #, not with a blank line",
                           {"", "[G2]", "mark2", "", "2", "-"}),
          Stopped("Group name is wrong", "line 7")}},
        {"name of two characters",
         "[]\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking,
          "message:" + Box("Group name is wrong", "line 1", "the name between the square brackets is empty",
                           {"[]", "mark", "", "1", "1", "1"}),
          Stopped("Group name is wrong", "line 1")}},
        {"name without its last bracket, after a group",
         GroupText(1) + "[A\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", "line 7", Brackets, {"[A", "mark", "", "1", "1", "1"}),
          Stopped("Group name is wrong", "line 7")}},
        {"name without its first bracket",
         "A]\nmark\n\n1\n1\n1",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", "line 1", Brackets, {"A]", "mark", "", "1", "1", "1"}),
          Stopped("Group name is wrong", "line 1")}},
        {"empty marker",
         "[A]\n\ndef\n1\n1\n1",
         false,
         0,
         {Checking,
          "message:" + Box("DEF1 string cannot be empty", "line 2",
                           "the award marker, a group's second line, must not be blank",
                           {"[A]", "", "def", "1", "1", "1"}),
          Stopped("DEF1 string cannot be empty", "line 2")}},
        {"name checked before marker",
         "A\n\n\n\n\n",
         false,
         0,
         {Checking, "message:" + Box("Group name is wrong", "line 1", Brackets, {"A", "", "", "", "", ""}),
          Stopped("Group name is wrong", "line 1")}},
        {"dash as required, lines counted with the comments",
         "# awards\n[A]\nmark\n# none\n\n-\n-\n-",
         false,
         0,
         {Checking, "message:" + Box(RequiredFault, "line 6", Whole, {"[A]", "mark", "", "--->-", "-", "-"}),
          Stopped(RequiredFault, "line 6")}},
        {"last group cut short",
         GroupText(1) + "[B]\nmarkB\ndef",
         false,
         0,
         {Checking,
          "message:" + Box(RequiredFault, "after its last line",
                           "the file ends before the group's line \"Required awards\", the fourth of its six lines",
                           {"[B]", "markB", "def", "--->", "", ""}),
          Stopped(RequiredFault, "after its last line")}},
        {"second chance not a number",
         "[A]\nmark\n\n5\nthree\nx",
         false,
         0,
         {Checking,
          "message:" + Box("The \"Second chance\" line contains an invalid number", "line 5", WholeOrDash,
                           {"[A]", "mark", "", "5", "--->three", "x"}),
          Stopped("The \"Second chance\" line contains an invalid number", "line 5")}},
        {"last chance not a number",
         "[A]\nmark\n\n5\n3\n1.5",
         false,
         0,
         {Checking,
          "message:" + Box("The \"Last chance\" line contains an invalid number", "line 6", WholeOrDash,
                           {"[A]", "mark", "", "5", "3", "--->1.5"}),
          Stopped("The \"Last chance\" line contains an invalid number", "line 6")}},
        {"number too large for 32 bits",
         "[A]\nmark\n\n4294967296\n3\n1",
         false,
         0,
         {Checking, "message:" + Box(RequiredFault, "line 4", Whole, {"[A]", "mark", "", "--->4294967296", "3", "1"}),
          Stopped(RequiredFault, "line 4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        base::StringList lines = LinesOf(c.File);
        GroupTable table;
        for (int i = 0; i < 7; ++i)
            table.AddGroup();
        RecordingWindow window;
        EXPECT_EQ(LoadGroupList(File, lines, table, window), c.Loaded);
        EXPECT_EQ(table.GroupCount(), c.Count);
        EXPECT_EQ(window.Events, c.Events);
    }
}

// A name, marker or refinement longer than 1 KiB would be matched against every comment and
// copied into every report line: it is a fault of the file, shown with its line.
TEST(LoadGroupList, ATextOverOneKibibyteIsAFaultOfItsLine)
{
    const std::string most(1024, 'x');
    const std::string tooLong = most + "y";
    const std::string fault = "A line of the group is too long";
    const std::string detail = "a name, an award marker or a refining text holds 1024 bytes at most";
    const struct {
        Lines Values;
        const char* Where; // nullptr: the group is taken
    } cases[] = {
        {{"[" + most + "]", most, most, "1", "1", "1"}, nullptr},
        {{"[" + tooLong + "]", "mark", "", "1", "1", "1"}, "line 1"},
        {{"[A]", tooLong, "", "1", "1", "1"}, "line 2"},
        {{"[A]", "mark", "[!]" + most, "1", "1", "1"}, "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where ? c.Where : "at the bound");
        std::string file;
        for (const std::string& value : c.Values)
            file += value + "\n";
        base::StringList lines = LinesOf(file);
        GroupTable table;
        RecordingWindow window;
        EXPECT_EQ(LoadGroupList(File, lines, table, window), c.Where == nullptr);
        if (!c.Where) {
            ASSERT_EQ(table.GroupCount(), 1);
            EXPECT_EQ(table[1].Name, most);
            EXPECT_EQ(table[1].Refinement, most);
            continue;
        }
        EXPECT_EQ(table.GroupCount(), 0);
        EXPECT_EQ(window.Messages, Lines{Box(fault, c.Where, detail, c.Values)});
        EXPECT_EQ(window.Events.back(), Stopped(fault, c.Where));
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
    ASSERT_TRUE(LoadGroupList(File, lines, table, window));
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
    EXPECT_FALSE(LoadGroupList(File, lines, table, window));
    EXPECT_EQ(table.GroupCount(), 0);
    EXPECT_EQ(window.Status, Stopped("DEF1 string cannot be empty", "line 8").substr(7));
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
        EXPECT_TRUE(LoadGroupList(File, lines, table, window));
        EXPECT_EQ(table.GroupCount(), 500);
        EXPECT_EQ(table[500].Name, "G500");
        EXPECT_EQ(window.Status, "The list contains 500 groups");
    }
    base::StringList lines = LinesOf(file + GroupText(501));
    GroupTable table;
    RecordingWindow window;
    EXPECT_FALSE(LoadGroupList(File, lines, table, window));
    EXPECT_EQ(table.GroupCount(), 0);
    EXPECT_EQ(window.Messages,
              Lines{Box("The list contains more than 500 groups", "line 3001", "a list holds 500 groups at most",
                        {"[G501]", "mark501", "", "501", "-", "-"})});
}

// The program's own Italian catalogue, built from data/locale/it/default.po.
TEST(LoadGroupList, ShowsItsTextsInTheUsersLanguage)
{
    ASSERT_EQ(base::LoadTranslation(QUILL_CATALOGUE_ROOT, "it_IT"), std::nullopt);
    const auto stopped = [](const std::string& fault, const std::string& where) {
        return fault + " (GroupInfo.txt, " + where + ") - Avvia resta disattivato finché il file non è corretto";
    };
    const std::string brackets = "il nome di un gruppo sta tra parentesi quadre, come [Golden Hour Awards]";
    const struct {
        std::string File;
        std::string Message; // empty: none
        std::string Status;  // the last status text
    } cases[] = {
        {GroupText(1) + GroupText(2), "", "L'elenco contiene 2 gruppi"},
        {"A\nm\n\n1\n1\n1",
         Box("Il nome del gruppo è errato", "riga 1", brackets, {"A", "m", "", "1", "1", "1"}, ItalianNames),
         stopped("Il nome del gruppo è errato", "riga 1")},
        {GroupText(1) + "\n" + GroupText(2),
         Box("Il nome del gruppo è errato", "riga 7",
             "una riga vuota sta dove dovrebbe esserci il nome di un gruppo; separa i gruppi con una riga che inizia "
             "con #, non con una riga vuota",
             {"", "[G2]", "mark2", "", "2", "-"}, ItalianNames),
         stopped("Il nome del gruppo è errato", "riga 7")},
        {"[]\nm\n\n1\n1\n1",
         Box("Il nome del gruppo è errato", "riga 1", "il nome tra le parentesi quadre è vuoto",
             {"[]", "m", "", "1", "1", "1"}, ItalianNames),
         stopped("Il nome del gruppo è errato", "riga 1")},
        {"[A]\n\n\n1\n1\n1",
         Box("La stringa DEF1 non può essere vuota", "riga 2",
             "il marcatore del premio, la seconda riga di un gruppo, non può essere vuoto",
             {"[A]", "", "", "1", "1", "1"}, ItalianNames),
         stopped("La stringa DEF1 non può essere vuota", "riga 2")},
        {"[A]\nm\n\nx\n1\n1",
         Box("La riga \"Premi richiesti\" contiene un numero non valido", "riga 4", "scrivi un numero intero",
             {"[A]", "m", "", "--->x", "1", "1"}, ItalianNames),
         stopped("La riga \"Premi richiesti\" contiene un numero non valido", "riga 4")},
        {"[A]\nm\n\n1\nx\n1",
         Box("La riga \"Seconda possibilità\" contiene un numero non valido", "riga 5",
             "scrivi un numero intero, oppure - per nessuno", {"[A]", "m", "", "1", "--->x", "1"}, ItalianNames),
         stopped("La riga \"Seconda possibilità\" contiene un numero non valido", "riga 5")},
        {"[A]\nm\n\n1\n1\nx",
         Box("La riga \"Ultima possibilità\" contiene un numero non valido", "riga 6",
             "scrivi un numero intero, oppure - per nessuno", {"[A]", "m", "", "1", "1", "--->x"}, ItalianNames),
         stopped("La riga \"Ultima possibilità\" contiene un numero non valido", "riga 6")},
        {"[A]\nm",
         Box("La riga \"Premi richiesti\" contiene un numero non valido", "dopo la sua ultima riga",
             "il file finisce prima della riga \"Premi richiesti\" del gruppo, la quarta delle sue sei righe",
             {"[A]", "m", "", "--->", "", ""}, ItalianNames),
         stopped("La riga \"Premi richiesti\" contiene un numero non valido", "dopo la sua ultima riga")},
        {Groups(501),
         Box("L'elenco contiene più di 500 gruppi", "riga 3001", "un elenco contiene al massimo 500 gruppi",
             {"[G501]", "mark501", "", "501", "-", "-"}, ItalianNames),
         stopped("L'elenco contiene più di 500 gruppi", "riga 3001")},
        {"[A]\n" + std::string(1025, 'm') + "\n\n1\n1\n1",
         Box("Una riga del gruppo è troppo lunga", "riga 2",
             "un nome, un marcatore del premio o un testo di affinamento contiene al massimo 1024 byte",
             {"[A]", std::string(1025, 'm'), "", "1", "1", "1"}, ItalianNames),
         stopped("Una riga del gruppo è troppo lunga", "riga 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        base::StringList lines = LinesOf(c.File);
        GroupTable table;
        RecordingWindow window;
        LoadGroupList(File, lines, table, window);
        EXPECT_EQ(window.Events.front(), "status:Controllo dell'elenco dei gruppi");
        EXPECT_EQ(window.Messages, c.Message.empty() ? Lines{} : Lines{c.Message});
        EXPECT_EQ(window.Status, c.Status);
    }
    base::UnloadTranslation();
}
