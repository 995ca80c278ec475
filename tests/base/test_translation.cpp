#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "EnvironmentGuard.h"
#include "MoBytes.h"
#include "tests/support/TempFolder.h"
#include "base/Translation.h"

namespace fs = std::filesystem;

namespace {

const std::string Root = QUILL_CATALOGUE_ROOT;

class Translation : public ::testing::Test {
protected:
    void TearDown() override { base::UnloadTranslation(); }
};

// A program folder of its own holding one catalogue with the given bytes.
class OwnFolder {
public:
    OwnFolder(const std::string& language, const std::string& bytes)
    {
        const fs::path messages = m_folder / "locale" / language / "LC_MESSAGES";
        fs::create_directories(messages);
        std::ofstream(messages / "default.mo", std::ios::binary) << bytes;
    }
    std::string Path() const { return m_temp.Folder(); }

private:
    TempFolder m_temp;
    fs::path m_folder = m_temp.Path;
};

} // namespace

TEST_F(Translation, LanguageComesFromLangThenTheUserLocale)
{
    const struct {
        const char* Lang;
        const char* LcAll;
        const char* LcMessages;
        const char* Expected;
    } cases[] = {
        {"it_IT.UTF-8", "de_DE.UTF-8", nullptr, "it_IT"},
        {"de_CH", nullptr, nullptr, "de_CH"},
        {"sr_RS.UTF-8@latin", nullptr, nullptr, "sr_RS"},
        {"sr_RS@latin", nullptr, nullptr, "sr_RS@latin"},
        {"C.UTF-8", nullptr, nullptr, "C"},
        {nullptr, "pt_BR.UTF-8", "fr_FR.UTF-8", "pt_BR"},
        {"", "pt_BR.ISO-8859-1@x", nullptr, "pt_BR"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR"},
        {nullptr, "POSIX", nullptr, "C"},
        // The test program never calls setlocale, so the locale in effect is "C".
        {nullptr, nullptr, nullptr, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + (c.Lang ? c.Lang : "(unset)"));
        EnvironmentGuard environment;
        environment.Set("LANG", c.Lang);
        environment.Set("LC_ALL", c.LcAll);
        environment.Set("LC_MESSAGES", c.LcMessages);
        EXPECT_EQ(base::TranslationLanguage(), c.Expected);
    }
}

TEST_F(Translation, FindsCatalogueByLanguageThenItsTwoLetters)
{
    const struct {
        const char* Language;
        const char* Groups; // what "groups" reads as afterwards
    } cases[] = {
        {"de_CH", "Gruppen (CH)"}, {"de_AT", "Gruppen"}, {"de", "Gruppen"},      {"es_ES", "groups"},
        {"C", "groups"},           {"", "groups"},       {"it/../de", "groups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        EXPECT_EQ(base::LoadTranslation(Root, c.Language), std::nullopt);
        EXPECT_EQ(base::_("groups"), c.Groups);
    }
}

TEST_F(Translation, TranslatesKnownTextsAndKeepsTheOthers)
{
    ASSERT_EQ(base::LoadTranslation(Root, "it_IT"), std::nullopt);
    EXPECT_EQ(base::_("Checking the groups list"), "Controllo dell'elenco dei gruppi");
    EXPECT_EQ(base::_("Checking the groups list "), "Checking the groups list ");
    EXPECT_EQ(base::_("checking the groups list"), "checking the groups list");
    EXPECT_EQ(base::_("Untranslated"), "Untranslated");
    EXPECT_EQ(base::_(""), "");
    base::UnloadTranslation();
    EXPECT_EQ(base::_("Checking the groups list"), "Checking the groups list");
}

TEST_F(Translation, RefusesNonUtf8CatalogueAndTranslatesNothing)
{
    ASSERT_EQ(base::LoadTranslation(Root, "de"), std::nullopt);
    ASSERT_EQ(base::_("groups"), "Gruppen");

    const auto reason = base::LoadTranslation(Root, "fr_FR");
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find(Root + "locale/fr/LC_MESSAGES/default.mo"), std::string::npos) << *reason;
    EXPECT_NE(reason->find("\"iso-8859-1\" instead of UTF-8"), std::string::npos) << *reason;
    EXPECT_EQ(base::_("groups"), "groups");
}

TEST_F(Translation, RefusesBrokenCataloguesWithTheirReason)
{
    const std::string good = MoBytes({{"", Utf8Header}, {"groups", "gruppi"}}, true);
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"garbage", "This is not a catalogue at all, just some text.", "not a message catalogue"},
        {"truncated", good.substr(0, good.size() - 10), "lies outside the file"},
        {"without header", MoBytes({{"groups", "gruppi"}}, true), "does not declare a charset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const OwnFolder folder("xx", c.Bytes);
        const auto reason = base::LoadTranslation(folder.Path(), "xx_YY");
        ASSERT_TRUE(reason.has_value());
        EXPECT_NE(reason->find(c.Reason), std::string::npos) << *reason;
        EXPECT_EQ(base::_("groups"), "groups");
    }
    const OwnFolder folder("xx", good);
    EXPECT_EQ(base::LoadTranslation(folder.Path(), "xx_YY"), std::nullopt);
    EXPECT_EQ(base::_("groups"), "gruppi");
}

TEST_F(Translation, PluralsFollowTheCatalogueElseEnglish)
{
    const auto both = [] { return base::_n("photo", "photos", 1) + "|" + base::_n("photo", "photos", 2); };
    EXPECT_EQ(both(), "photo|photos");
    EXPECT_EQ(base::_n("photo", "photos", 0), "photos");
    ASSERT_EQ(base::LoadTranslation(Root, "it"), std::nullopt);
    EXPECT_EQ(both(), "foto|fotografie");
    // A text the catalogue has no plural entry for stays English, with English's rule.
    EXPECT_EQ(base::_n("group", "groups", 1) + "|" + base::_n("group", "groups", 3), "group|groups");
}

TEST_F(Translation, TextLanguageNamesTheLoadedCatalogue)
{
    EXPECT_EQ(base::TextLanguage(), "en");
    const struct {
        const char* Language;
        const char* Expected;
    } cases[] = {{"it_IT", "it"}, {"de_CH", "de-CH"}, {"de_AT", "de"}, {"es_ES", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        base::LoadTranslation(Root, c.Language);
        EXPECT_EQ(base::TextLanguage(), c.Expected);
    }
}
