#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MoCatalogue.h"
#include "base/PluralRule.h"

using base::PluralRule;

namespace {

// The forms a rule gives for 0, 1, 2, ... in turn.
std::vector<uint64_t> Forms(const PluralRule& rule, std::initializer_list<uint64_t> numbers)
{
    std::vector<uint64_t> forms;
    for (const uint64_t n : numbers)
        forms.push_back(rule.FormFor(n));
    return forms;
}

} // namespace

TEST(PluralRule, LanguagesRulesChooseTheirForms)
{
    const std::initializer_list<uint64_t> numbers = {0, 1, 2, 5, 11, 21, 22, 25, 101, 111, 1000002};
    const struct {
        const char* Language;
        const char* Line;
        uint64_t Forms;
        std::vector<uint64_t> Expected; // for numbers, in turn
    } cases[] = {
        {"default", nullptr, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Italian", " nplurals=2; plural=(n != 1);", 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"French", "nplurals=2; plural=(n > 1);", 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"Japanese", "nplurals=1; plural=0;", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Russian",
         "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         3,
         {2, 0, 1, 2, 2, 0, 1, 2, 0, 2, 1}},
        {"Polish",
         "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2);",
         3,
         {2, 0, 1, 2, 2, 2, 1, 2, 2, 2, 1}},
        {"Slovenian",
         "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
         4,
         {3, 0, 1, 3, 3, 3, 3, 3, 0, 3, 1}},
        {"Arabic",
         "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
         6,
         {0, 1, 2, 3, 4, 4, 4, 4, 5, 4, 5}},
        // Every operator once, and the right-to-left grouping of ?: and the left-to-right of -.
        {"arithmetic",
         "plural=!(n - 1 - 1) ? 1 : n * 2 / 2 + 1 - 1 == n && n <= 5 || !n ? 2 : 0; nplurals=3",
         3,
         {2, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0}},
        // && binds tighter than ||, whichever side of it it stands on.
        {"&& before ||", "nplurals=2; plural=n==0 && n==1 || n==2;", 2, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"|| before &&", "nplurals=2; plural=n==2 || n==0 && n==1;", 2, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A form beyond nplurals, and a division by zero, give the first form.
        {"beyond", "nplurals=2; plural=n;", 2, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"division by zero", "nplurals=3; plural=n / (n - n) + n % 0 + 2;", 3, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        const PluralRule rule = c.Line ? PluralRule::Parse(c.Line) : PluralRule();
        EXPECT_EQ(rule.FormCount(), c.Forms);
        EXPECT_EQ(Forms(rule, numbers), c.Expected);
    }
}

TEST(PluralRule, ALineWithoutBothPartsGivesEnglishsRule)
{
    for (const char* line : {"", "nplurals=2;", "nplurals=3;", "plural=n > 1;", "nplurals=3; plurals=n;"}) {
        SCOPED_TRACE(line);
        const PluralRule rule = PluralRule::Parse(line);
        EXPECT_EQ(rule.FormCount(), 2u);
        EXPECT_EQ(Forms(rule, {0, 1, 2}), (std::vector<uint64_t>{1, 0, 1}));
    }
}

TEST(PluralRule, RefusesWhatItCannotReadSayingWhy)
{
    const std::string deep = "nplurals=2; plural=" + std::string(40, '(') + "n" + std::string(40, ')') + ";";
    const std::string nots = "nplurals=2; plural=" + std::string(40, '!') + "n;";
    std::string chain = "nplurals=2; plural=n";
    for (int i = 0; i < 200; ++i)
        chain += "+n";
    const struct {
        const char* Name;
        std::string Line;
        const char* Reason;
    } cases[] = {
        {"count not a number", "nplurals=x; plural=n != 1;", "no number for nplurals"},
        {"no forms", "nplurals=0; plural=0;", "nplurals=0"},
        {"count too large", "nplurals=99999999999999999999; plural=0;", "too large in nplurals"},
        {"number too large", "nplurals=2; plural=n > 99999999999999999999;", "too large in the plural expression"},
        {"unclosed parenthesis", "nplurals=2; plural=(n != 1;", "without its \")\" at character 8"},
        {"question without colon", "nplurals=2; plural=n ? 0 1;", "without its \":\""},
        {"cut short", "nplurals=2; plural=n !=", "cut short"},
        {"single ampersand", "nplurals=2; plural=n & 1;", "unexpected character at character 3"},
        {"unknown name", "nplurals=2; plural=m != 1;", "unexpected character at character 1"},
        {"trailing text", "nplurals=2; plural=n != 1 n;", "unexpected character"},
        {"negative number", "nplurals=2; plural=-1;", "unexpected character"},
        {"nested too deep", deep, "nested too deep"},
        {"negations too deep", nots, "nested too deep"},
        {"too long", chain, "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            PluralRule::Parse(c.Line);
            ADD_FAILURE() << "accepted";
        } catch (const base::CatalogueError& error) {
            EXPECT_NE(error.Message.find(c.Reason), std::string::npos) << error.Message;
        }
    }
    // Just within the limits.
    const std::string nested = "nplurals=2; plural=" + std::string(30, '(') + "n" + std::string(30, ')') + ";";
    EXPECT_EQ(PluralRule::Parse(nested).FormFor(1), 1u);
}
