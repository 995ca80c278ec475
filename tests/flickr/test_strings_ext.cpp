/*
 * Checks the URL encoding, the string list and the parameter list that a call's query is made
 * from. Array and Params build small lists, a test changes them, and the result is mostly compared
 * through Text(), which joins the entries with "\r\n". An entry is plain text, and its name and
 * value come from splitting it at "=". Much of what is fixed here concerns edges: repeated names,
 * entries without "=", indexes at the end of the list, and a list given to itself.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "flickr/StringsExt.h"
#include "rtl/Exceptions.h"

using flickr::TStringArray;
using flickr::TWebParams;

namespace {

TStringArray Array(std::initializer_list<const char*> entries)
{
    TStringArray array;
    for (const char* entry : entries)
        array.Add(entry);
    return array;
}

// SetParam replaces an entry of the same name, so a name listed twice would end up once, with the
// later value. Tests that need duplicates add them with InsertLine.
TWebParams Params(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    TWebParams params;
    for (const auto& [name, value] : entries)
        params.SetParam(name, flickr::pmAlways, value);
    return params;
}

// Runs the action, expects EListError with the index in its message and the list unchanged.
template <typename Action>
void ExpectIndexError(TStringArray& array, int index, Action action)
{
    const std::string before = array.Text();
    // The text alone cannot show that the list is unchanged: an empty list and a list with one
    // empty entry both give "".
    const int count = array.Count();
    try {
        action();
        ADD_FAILURE() << "no error for index " << index;
    } catch (const rtl::EListError& error) {
        EXPECT_EQ(error.Message, "List index out of bounds (" + std::to_string(index) + ")");
    }
    EXPECT_EQ(array.Text(), before);
    EXPECT_EQ(array.Count(), count);
}

} // namespace

TEST(UrlEncode, EncodesEverythingButLettersAndDigits)
{
    // Only ASCII letters and digits pass as they are. A space becomes "+", and other bytes become
    // "%" with two capital hex digits, even "-", "." and "~", which many encoders leave alone.
    // Bytes from 0x80 up must be read as unsigned to give %80 to %FF. The entry with a NUL needs
    // its length of 3, or it would end after "a".
    const struct { std::string in, out; } cases[] = {
        {"", ""},
        {"date-posted-asc", "date%2Dposted%2Dasc"},
        {"00000000@N00", "00000000%40N00"},
        {"AZaz09", "AZaz09"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"-._~@=&", "%2D%2E%5F%7E%40%3D%26"},
        {"api_key", "api%5Fkey"},
        {"\x01\x7f\x80\xbf\xff", "%01%7F%80%BF%FF"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flickr::UrlEncode(c.in), c.out) << c.in;
}

TEST(QueryString, KeepsListOrderAndEncodesNamesAndValues)
{
    EXPECT_EQ(TWebParams().QueryString(), "");
    EXPECT_EQ(TWebParams().Text(), "");

    const TWebParams params = Params({{"method", "flickr.photos.search"},
                                      {"api_key", "k"},
                                      {"extras", ""},
                                      {"text", "a b+c=d"},
                                      {"auth_token", "72-x"}});
    // An empty value keeps its "=", as in "extras=". Text() below shows the same entries
    // unencoded, with no line break after the last.
    EXPECT_EQ(params.QueryString(),
              "method=flickr%2Ephotos%2Esearch&api%5Fkey=k&extras=&text=a+b%2Bc%3Dd&auth%5Ftoken=72%2Dx");
    EXPECT_EQ(params.Text(), "method=flickr.photos.search\r\napi_key=k\r\nextras=\r\ntext=a b+c=d\r\nauth_token=72-x");
}

TEST(QueryString, RawEntriesUseTheValueOfTheFirstEntryWithTheirName)
{
    TWebParams params = Params({{"a", "1"}, {"b", "2"}});
    // InsertLine does not look for an entry of the same name, so the list becomes plain, a=1, a=9,
    // b=2. The query takes each entry's name and looks up the value by it, so a=9 goes out as a
    // second "a=1", and "plain", having no name, as a bare "=".
    params.InsertLine(1, "a=9");
    params.InsertLine(0, "plain");
    EXPECT_EQ(params.QueryString(), "=&a=1&a=1&b=2");
}

TEST(SetParam, Modes)
{
    // pmAlways sets or appends even an empty value. pmIfNotEmpty does the same with a value, but
    // with an empty one it removes the entry. Names match by case, so "B" leaves b alone, and the
    // modes 2 and -1 change nothing.
    const struct {
        const char* name;
        int mode;
        const char* value;
        const char* after;
    } cases[] = {
        {"new", flickr::pmAlways, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"new", flickr::pmAlways, "", "a=1\r\nb=2\r\nc=3\r\nnew="},
        {"b", flickr::pmAlways, "9", "a=1\r\nb=9\r\nc=3"},
        {"b", flickr::pmAlways, "", "a=1\r\nb=\r\nc=3"},
        {"b", flickr::pmIfNotEmpty, "9", "a=1\r\nb=9\r\nc=3"},
        {"new", flickr::pmIfNotEmpty, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"b", flickr::pmIfNotEmpty, "", "a=1\r\nc=3"},
        {"new", flickr::pmIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"B", flickr::pmIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"b", 2, "9", "a=1\r\nb=2\r\nc=3"},
        {"b", -1, "", "a=1\r\nb=2\r\nc=3"},
    };
    for (const auto& c : cases) {
        TWebParams params = Params({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        params.SetParam(c.name, c.mode, c.value);
        EXPECT_EQ(params.Text(), c.after) << c.name << " mode " << c.mode << " value '" << c.value << "'";
    }
}

TEST(InsertParam, ReplacesAnEntryOfTheSameName)
{
    TWebParams params = Params({{"a", "1"}, {"b", "2"}, {"method", "old"}});
    params.InsertParam(0, "method", "new");
    EXPECT_EQ(params.Text(), "method=new\r\na=1\r\nb=2");
    // With no earlier api_key to remove, this is a plain insert before the entry at index 1, which
    // is how the key gets in right behind the method.
    params.InsertParam(1, "api_key", "k");
    EXPECT_EQ(params.Text(), "method=new\r\napi_key=k\r\na=1\r\nb=2");
}

TEST(InsertParam, DeletingTheOnlyEntryLeavesNothingToInsertBefore)
{
    TWebParams params = Params({{"method", "old"}});
    // The old entry is deleted before the new one is inserted. That empties the list, and index 0
    // no longer names an entry to insert before, so the call raises and the old entry is gone.
    EXPECT_THROW(params.InsertParam(0, "method", "new"), rtl::EListError);
    EXPECT_EQ(params.Count(), 0);

    TWebParams empty;
    EXPECT_THROW(empty.InsertParam(0, "method", "x"), rtl::EListError);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(TWebParams, AddLinesSplitsEmbeddedLineBreaks)
{
    TWebParams params = Params({{"a", "1"}});
    rtl::TStringList lines;
    // Two strings are added, but each is split at its line breaks, "\n" as well as "\r\n", so the
    // count goes from 1 to 5.
    lines.Add("b=2\r\nc=3");
    lines.Add("d=4\ne=5");
    params.AddLines(lines);
    EXPECT_EQ(params.Text(), "a=1\r\nb=2\r\nc=3\r\nd=4\r\ne=5");
    EXPECT_EQ(params.Count(), 5);
    EXPECT_EQ(params.ClassName(), "TWebParams");
}

TEST(TStringArray, DeleteMovesLaterEntriesDown)
{
    TStringArray array = Array({"a", "b", "c", "d"});
    array.Delete(1);
    EXPECT_EQ(array.Text(), "a\r\nc\r\nd");
    // After the first delete d has moved from index 3 to 2, so this removes d.
    array.Delete(2);
    EXPECT_EQ(array.Text(), "a\r\nc");
    EXPECT_EQ(array.Count(), 2);
}

TEST(TStringArray, IndexErrorsLeaveTheListUnchanged)
{
    TStringArray array = Array({"a=1", "b=2"});
    // Index 2 equals the count. Insert refuses it like the others, because it needs an existing
    // entry to insert before; appending is left to Add. For the same reason an empty list refuses
    // index 0.
    for (const int index : {-1, 2, 100}) {
        ExpectIndexError(array, index, [&] { array.Get(index); });
        ExpectIndexError(array, index, [&] { array.Put(index, "x"); });
        ExpectIndexError(array, index, [&] { array.Delete(index); });
        ExpectIndexError(array, index, [&] { array.Insert(index, "x"); });
        ExpectIndexError(array, index, [&] { array.NameAt(index); });
    }
    TStringArray empty;
    ExpectIndexError(empty, 0, [&] { empty.Insert(0, "x"); });
}

TEST(TStringArray, InsertPutsTextBeforeTheEntryAtIndex)
{
    TStringArray array = Array({"a", "b"});
    array.Insert(1, "x");
    array.Insert(0, "y");
    EXPECT_EQ(array.Text(), "y\r\na\r\nx\r\nb");
    // Put overwrites and does not insert: the list is y, a, x, b at this point, and b at index 3
    // becomes z.
    array.Put(3, "z");
    EXPECT_EQ(array.Get(3), "z");
    EXPECT_EQ(array.IndexOf("x"), 2);
    EXPECT_EQ(array.IndexOf("X"), -1);
}

TEST(TStringArray, NamesAndValues)
{
    // An entry is split at its first "=", so "q=a=b" has the value "a=b". Lookups respect case and
    // stop at the first match. "plain" has no "=" and therefore an empty name, so looking up ""
    // finds it at index 0, ahead of "=v". A missing name and an empty value both read as "", and
    // only the index tells them apart.
    TStringArray array = Array({"plain", "q=a=b", "Q=upper", "q=second", "e=", "=v"});
    const struct { const char* name; int index; const char* value; } cases[] = {
        {"q", 1, "a=b"},
        {"Q", 2, "upper"},
        {"e", 4, ""},
        {"", 0, ""},
        {"missing", -1, ""},
        {"plain", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(array.IndexOfName(c.name), c.index) << c.name;
        EXPECT_EQ(array.ValueOf(c.name), c.value) << c.name;
    }
    EXPECT_EQ(array.NameAt(0), "");
    EXPECT_EQ(array.NameAt(1), "q");
    EXPECT_EQ(array.NameAt(5), "");

    // An existing name changes in its first entry alone, leaving q=second as it was. An unknown
    // name is appended, here at index 6 after the six entries.
    array.SetValue("q", "new");
    array.SetValue("z", "1");
    EXPECT_EQ(array.Get(1), "q=new");
    EXPECT_EQ(array.Get(3), "q=second");
    EXPECT_EQ(array.Get(6), "z=1");
}

TEST(TStringArray, SetTextLineBreaks)
{
    // A "\n" with a "\r" on either side or both counts as one break, so "a\r\n\rb" has two
    // entries, while two "\n" leave an empty entry between them. A break at the end closes its
    // line without starting another. The count is listed because "" and "\n" both give an empty
    // text, with 0 and 1 entries.
    const struct { std::string in, out; int count; } cases[] = {
        {"", "", 0},
        {"a", "a", 1},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd", 4},
        {"a\n\rb", "a\r\nb", 2},
        {"a\r\n\rb", "a\r\nb", 2},
        {"a\n\nb", "a\r\n\r\nb", 3},
        {"a\r\n", "a", 1},
        {"\n", "", 1},
        {"a\n\n", "a\r\n", 2},
    };
    for (const auto& c : cases) {
        // The old entry shows that SetText replaces the content and does not add to it.
        TStringArray array = Array({"old"});
        array.SetText(c.in);
        EXPECT_EQ(array.Text(), c.out) << c.in;
        EXPECT_EQ(array.Count(), c.count) << c.in;
    }
}

TEST(TStringArray, GrowAddsEmptyEntriesOrDropsTheLast)
{
    TStringArray array = Array({"a", "b", "c"});
    // Three entries grow to five, and five entries are joined by four breaks. Dropping three then
    // leaves a and b, and dropping more than there are stops at an empty list.
    array.Grow(2);
    EXPECT_EQ(array.Text(), "a\r\nb\r\nc\r\n\r\n");
    array.Grow(-3);
    EXPECT_EQ(array.Text(), "a\r\nb");
    array.Grow(-10);
    EXPECT_EQ(array.Count(), 0);
}

TEST(TStringArray, AssignAndAssignTo)
{
    const TStringArray source = Array({"a=1", "b=2"});
    TStringArray target = Array({"old"});
    target.Assign(source);
    EXPECT_EQ(target.Text(), "a=1\r\nb=2");

    TStringArray other = Array({"old"});
    source.AssignTo(other);
    EXPECT_EQ(other.Text(), "a=1\r\nb=2");

    rtl::TStringList list;
    list.Add("x");
    list.Add("y");
    // The cast picks the overload that takes any object, which has to find out at run time that it
    // was given a string list.
    target.Assign(static_cast<const rtl::TObject&>(list));
    EXPECT_EQ(target.Text(), "x\r\ny");
    target.AddStrings(list);
    EXPECT_EQ(target.Text(), "x\r\ny\r\nx\r\ny");

    rtl::TStringList out;
    out.Add("stale");
    source.AssignTo(static_cast<rtl::TObject&>(out));
    EXPECT_EQ(out.Lines, (std::vector<std::string>{"a=1", "b=2"}));
}

TEST(TStringArray, AssignOfItselfKeepsTheEntries)
{
    TStringArray array = Array({"a", "b"});
    // Emptying the target before copying would lose the entries here, since source and target are
    // the same list. AddStrings has a similar trap: a loop up to the current count would not end,
    // as each added entry raises it.
    array.Assign(array);
    EXPECT_EQ(array.Text(), "a\r\nb");
    array.AssignTo(array);
    EXPECT_EQ(array.Text(), "a\r\nb");
    array.AddStrings(array);
    EXPECT_EQ(array.Text(), "a\r\nb\r\na\r\nb");
}

TEST(TStringArray, AssignFromOrToAnythingButAStringListRaises)
{
    TStringArray array = Array({"a"});
    TWebParams params;
    try {
        array.Assign(static_cast<const rtl::TObject&>(params));
        ADD_FAILURE() << "Assign accepted a TWebParams";
    } catch (const rtl::EConvertError& error) {
        EXPECT_EQ(error.Message, "Cannot assign a TWebParams to a TStringArray");
    }
    try {
        array.AssignTo(static_cast<rtl::TObject&>(params));
        ADD_FAILURE() << "AssignTo accepted a TWebParams";
    } catch (const rtl::EConvertError& error) {
        EXPECT_EQ(error.Message, "Cannot assign a TStringArray to a TWebParams");
    }
    TStringArray other = Array({"b"});
    try {
        // The overload for objects refuses even a TStringArray, although the typed one accepts it,
        // so the static type of the argument decides.
        array.Assign(static_cast<const rtl::TObject&>(other));
        ADD_FAILURE() << "Assign accepted a TStringArray passed as an object";
    } catch (const rtl::EConvertError& error) {
        EXPECT_EQ(error.Message, "Cannot assign a TStringArray to a TStringArray");
    }
    // The refused calls must leave both lists as they were.
    EXPECT_EQ(array.Text(), "a");
    EXPECT_EQ(params.Count(), 0);
    EXPECT_EQ(array.ClassName(), "TStringArray");
}
