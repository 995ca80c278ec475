#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "flickr/WebParams.h"
#include "base/Errors.h"

using flickr::StringArray;
using flickr::WebParams;

namespace {

StringArray Array(std::initializer_list<const char*> entries)
{
    StringArray array;
    for (const char* entry : entries)
        array.Add(entry);
    return array;
}

WebParams Params(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    WebParams params;
    for (const auto& [name, value] : entries)
        params.SetParam(name, flickr::SendAlways, value);
    return params;
}

// Runs the action, expects ListError with the index in its message and the list unchanged.
template <typename Action>
void ExpectIndexError(StringArray& array, int index, Action action)
{
    const std::string before = array.Text();
    const int count = array.Count();
    try {
        action();
        ADD_FAILURE() << "no error for index " << index;
    } catch (const base::ListError& error) {
        EXPECT_EQ(error.Message, "List index out of bounds (" + std::to_string(index) + ")");
    }
    EXPECT_EQ(array.Text(), before);
    EXPECT_EQ(array.Count(), count);
}

} // namespace

TEST(UrlEncode, EncodesEverythingButLettersAndDigits)
{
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
    EXPECT_EQ(WebParams().QueryString(), "");
    EXPECT_EQ(WebParams().Text(), "");

    const WebParams params = Params({{"method", "flickr.photos.search"},
                                    {"api_key", "k"},
                                      {"extras", ""},
                                      {"text", "a b+c=d"},
                                      {"auth_token", "72-x"}});
    EXPECT_EQ(params.QueryString(),
              "method=flickr%2Ephotos%2Esearch&api%5Fkey=k&extras=&text=a+b%2Bc%3Dd&auth%5Ftoken=72%2Dx");
    EXPECT_EQ(params.Text(), "method=flickr.photos.search\r\napi_key=k\r\nextras=\r\ntext=a b+c=d\r\nauth_token=72-x");
}

TEST(SetParam, Modes)
{
    const struct {
        const char* name;
        int mode;
        const char* value;
        const char* after;
    } cases[] = {
        {"new", flickr::SendAlways, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"new", flickr::SendAlways, "", "a=1\r\nb=2\r\nc=3\r\nnew="},
        {"b", flickr::SendAlways, "9", "a=1\r\nb=9\r\nc=3"},
        {"b", flickr::SendAlways, "", "a=1\r\nb=\r\nc=3"},
        {"b", flickr::SendIfNotEmpty, "9", "a=1\r\nb=9\r\nc=3"},
        {"new", flickr::SendIfNotEmpty, "x", "a=1\r\nb=2\r\nc=3\r\nnew=x"},
        {"b", flickr::SendIfNotEmpty, "", "a=1\r\nc=3"},
        {"new", flickr::SendIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"B", flickr::SendIfNotEmpty, "", "a=1\r\nb=2\r\nc=3"},
        {"b", 2, "9", "a=1\r\nb=2\r\nc=3"},
        {"b", -1, "", "a=1\r\nb=2\r\nc=3"},
    };
    for (const auto& c : cases) {
        WebParams params = Params({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        params.SetParam(c.name, c.mode, c.value);
        EXPECT_EQ(params.Text(), c.after) << c.name << " mode " << c.mode << " value '" << c.value << "'";
    }
}

TEST(InsertParam, ReplacesAnEntryOfTheSameName)
{
    WebParams params = Params({{"a", "1"}, {"b", "2"}, {"method", "old"}});
    params.InsertParam(0, "method", "new");
    EXPECT_EQ(params.Text(), "method=new\r\na=1\r\nb=2");
    params.InsertParam(1, "api_key", "k");
    EXPECT_EQ(params.Text(), "method=new\r\napi_key=k\r\na=1\r\nb=2");
}

TEST(InsertParam, DeletingTheOnlyEntryLeavesNothingToInsertBefore)
{
    WebParams params = Params({{"method", "old"}});
    EXPECT_THROW(params.InsertParam(0, "method", "new"), base::ListError);
    EXPECT_EQ(params.Count(), 0);

    WebParams empty;
    EXPECT_THROW(empty.InsertParam(0, "method", "x"), base::ListError);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(StringArray, DeleteMovesLaterEntriesDown)
{
    StringArray array = Array({"a", "b", "c", "d"});
    array.Delete(1);
    EXPECT_EQ(array.Text(), "a\r\nc\r\nd");
    array.Delete(2);
    EXPECT_EQ(array.Text(), "a\r\nc");
    EXPECT_EQ(array.Count(), 2);
}

TEST(StringArray, IndexErrorsLeaveTheListUnchanged)
{
    StringArray array = Array({"a=1", "b=2"});
    for (const int index : {-1, 2, 100}) {
        ExpectIndexError(array, index, [&] { array.Put(index, "x"); });
        ExpectIndexError(array, index, [&] { array.Delete(index); });
        ExpectIndexError(array, index, [&] { array.Insert(index, "x"); });
        ExpectIndexError(array, index, [&] { array.NameAt(index); });
    }
    StringArray empty;
    ExpectIndexError(empty, 0, [&] { empty.Insert(0, "x"); });
}

TEST(StringArray, InsertPutsTextBeforeTheEntryAtIndex)
{
    StringArray array = Array({"a", "b"});
    array.Insert(1, "x");
    array.Insert(0, "y");
    EXPECT_EQ(array.Text(), "y\r\na\r\nx\r\nb");
    array.Put(3, "z");
    EXPECT_EQ(array.Text(), "y\r\na\r\nx\r\nz");
}

TEST(StringArray, NamesAndValues)
{
    StringArray array = Array({"plain", "q=a=b", "Q=upper", "q=second", "e=", "=v"});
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

    array.SetValue("q", "new");
    array.SetValue("z", "1");
    EXPECT_EQ(array.Text(), "plain\r\nq=new\r\nQ=upper\r\nq=second\r\ne=\r\n=v\r\nz=1");
}
