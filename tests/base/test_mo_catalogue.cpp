#include <gtest/gtest.h>

#include "MoBytes.h"
#include "tests/support/WholeFile.h"
#include "base/MoCatalogue.h"

using base::CatalogueError;
using base::MoCatalogue;

namespace {

const std::string CompiledItalian = std::string(QUILL_CATALOGUE_ROOT) + "locale/it/LC_MESSAGES/default.mo";

// Overwrites one 32-bit little-endian word of a catalogue.
std::string WithWord(std::string bytes, size_t offset, uint32_t value)
{
    std::string word;
    PutWord(word, value, false);
    bytes.replace(offset, 4, word);
    return bytes;
}

} // namespace

TEST(MoCatalogue, ReadsBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const MoCatalogue catalogue = MoCatalogue::Parse(
            MoBytes({{"", Utf8Header}, {"groups", "gruppi"}, {"Checking the groups list", "Controllo"}}, bigEndian, 1));
        ASSERT_NE(catalogue.Find("groups"), nullptr);
        EXPECT_EQ(*catalogue.Find("groups"), "gruppi");
        EXPECT_EQ(*catalogue.Find("Checking the groups list"), "Controllo");
        EXPECT_EQ(catalogue.Find("Groups"), nullptr);
        EXPECT_EQ(catalogue.Find(""), nullptr);
        EXPECT_EQ(catalogue.Charset(), "utf-8");
    }
}

TEST(MoCatalogue, ReadsWhatMsgfmtWrites)
{
    const MoCatalogue catalogue = MoCatalogue::Parse(ReadWholeFile(CompiledItalian));
    EXPECT_EQ(catalogue.Charset(), "utf-8");
    ASSERT_NE(catalogue.Find("Checking the groups list"), nullptr);
    EXPECT_EQ(*catalogue.Find("Checking the groups list"), "Controllo dell'elenco dei gruppi");
    const auto* prompt =
        catalogue.Find("Please insert your user ID\r\n\r\nNOTE: the user ID is something like 12345678@N90");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(*prompt, "Inserisci il tuo ID utente\r\n\r\nNOTA: l'ID utente è simile a 12345678@N90");
    // A plural entry answers for its singular with its first form; a context keeps its entry apart.
    ASSERT_NE(catalogue.Find("photo"), nullptr);
    EXPECT_EQ(*catalogue.Find("photo"), "foto");
    EXPECT_EQ(catalogue.Find("photos"), nullptr);
    EXPECT_EQ(catalogue.Find("Start"), nullptr);
    EXPECT_EQ(catalogue.Find("Untranslated"), nullptr);
}

TEST(MoCatalogue, PluralEntriesGiveTheFormTheirRuleChooses)
{
    const MoCatalogue compiled = MoCatalogue::Parse(ReadWholeFile(CompiledItalian));
    EXPECT_EQ(compiled.FindPlural("photo", 1), "foto");
    EXPECT_EQ(compiled.FindPlural("photo", 0), "fotografie");
    EXPECT_EQ(compiled.FindPlural("photo", 2), "fotografie");
    EXPECT_EQ(compiled.FindPlural("photos", 2), std::nullopt);
    EXPECT_EQ(compiled.FindPlural("Checking the groups list", 2), std::nullopt);

    const std::string polish = "Content-Type: text/plain; charset=UTF-8\n"
                               "plural-forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                               "(n%100<12 || n%100>14) ? 1 : 2);\n";
    const std::string file = std::string("%s file") + '\0' + "%s files";
    const MoCatalogue catalogue =
        MoCatalogue::Parse(MoBytes({{"", polish},
                                    {file, std::string("%s plik") + '\0' + "%s pliki" + '\0' + "%s plikow"},
                                    {std::string("line") + '\0' + "lines", std::string("linia") + '\0' + "linie"},
                                    {std::string("a") + '\0' + "as", std::string("ja") + '\0' + '\0' + "jak"}},
                                   false));
    const struct {
        uint64_t N;
        const char* File;
    } files[] = {{1, "%s plik"},   {2, "%s pliki"},   {4, "%s pliki"},
                 {5, "%s plikow"}, {12, "%s plikow"}, {22, "%s pliki"}};
    for (const auto& c : files)
        EXPECT_EQ(catalogue.FindPlural("%s file", c.N), c.File) << c.N;
    // The singular alone still finds the first form.
    ASSERT_NE(catalogue.Find("%s file"), nullptr);
    EXPECT_EQ(*catalogue.Find("%s file"), "%s plik");
    // A form the entry lacks gives the first form; an empty form gives none.
    EXPECT_EQ(catalogue.FindPlural("line", 5), "linia");
    EXPECT_EQ(catalogue.FindPlural("a", 2), std::nullopt);
    EXPECT_EQ(catalogue.FindPlural("a", 5), "jak");
}

TEST(MoCatalogue, RefusesBrokenFilesSayingWhy)
{
    const std::string good = MoBytes({{"", Utf8Header}, {"groups", "gruppi"}}, false);
    // Entry 1 of the original table is at 28 + 8, its offset word 4 bytes further.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"empty", "", "too short"},
        {"shorter than the header", good.substr(0, 27), "too short"},
        {"garbage", std::string(64, 'x'), "not a message catalogue"},
        {"revision 2", WithWord(good, 4, 0x00020000), "unsupported revision 2.0"},
        {"count beyond the file", WithWord(good, 8, 0x10000000), "original string table lies outside"},
        {"count that overflows 32 bits", WithWord(good, 8, 0xffffffff), "lies outside the file"},
        {"translation table beyond the file", WithWord(good, 16, static_cast<uint32_t>(good.size()) - 8),
         "translated string table lies outside"},
        {"string beyond the file", WithWord(good, 36 + 4, static_cast<uint32_t>(good.size())),
         "original string 1 lies outside"},
        {"offset and length wrap around", WithWord(WithWord(good, 36, 0x20), 36 + 4, 0xfffffff0),
         "original string 1 lies outside"},
        {"length beyond the file", WithWord(good, 44, 0x7fffffff), "translated string 0 lies outside"},
        {"unreadable plural rule",
         MoBytes({{"", std::string(Utf8Header) + "Plural-Forms: nplurals=2; plural=n !=;\n"}}, false),
         "its plural expression cannot be read: an expression cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            MoCatalogue::Parse(c.Bytes);
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& error) {
            EXPECT_NE(error.Message.find(c.Reason), std::string::npos) << error.Message;
        }
    }
}

TEST(MoCatalogue, EveryTruncationIsRefusedCleanly)
{
    const std::string whole = ReadWholeFile(CompiledItalian);
    ASSERT_GT(whole.size(), 28u);
    // The last byte is the zero after the last string, which the reader does not need.
    for (size_t size = 0; size + 1 < whole.size(); ++size)
        EXPECT_THROW(MoCatalogue::Parse(std::string_view(whole).substr(0, size)), CatalogueError) << size;
    EXPECT_NO_THROW(MoCatalogue::Parse(std::string_view(whole).substr(0, whole.size() - 1)));
}

// 60,000 entries over the same megabyte of a 2 MB file: copied one by one they took tens of
// gigabytes. The overlong originals are never asked for; the one short entry still answers.
TEST(MoCatalogue, OverlappingEntriesAreReadWithoutCopies)
{
    constexpr uint32_t Count = 60001;
    constexpr uint32_t Block = 1 << 20;
    const uint32_t originals = 28, translations = originals + 8 * Count, strings = translations + 8 * Count;
    std::string bytes;
    for (uint32_t word : {0x950412deu, 0u, Count, originals, translations, 0u, 0u})
        PutWord(bytes, word, false);
    const std::string shortOriginal = "groups", shortTranslation = "gruppi";
    const uint32_t shortAt = strings + Block;
    for (uint32_t table = 0; table < 2; ++table) {
        for (uint32_t i = 0; i + 1 < Count; ++i) {
            PutWord(bytes, Block - i, false);
            PutWord(bytes, strings, false);
        }
        PutWord(bytes, 6, false);
        PutWord(bytes, table == 0 ? shortAt : shortAt + 6, false);
    }
    bytes += std::string(Block, 'a') + shortOriginal + shortTranslation;

    const MoCatalogue catalogue = MoCatalogue::Parse(bytes);
    ASSERT_NE(catalogue.Find("groups"), nullptr);
    EXPECT_EQ(*catalogue.Find("groups"), "gruppi");
    EXPECT_EQ(catalogue.Find(std::string(Block, 'a')), nullptr);
}

TEST(MoCatalogue, CharsetComesFromTheContentTypeLine)
{
    const struct {
        const char* Header;
        const char* Charset;
    } cases[] = {
        {"Content-Type: text/plain; charset=UTF-8\n", "utf-8"},
        {"Project-Id-Version: x\ncontent-type: text/plain; CHARSET=utf-8\nPlural-Forms: nplurals=2;\n", "utf-8"},
        {"Content-Type: text/plain; charset=ISO-8859-1\n", "iso-8859-1"},
        {"X-Note: charset=UTF-8\nContent-Type: text/plain; charset=CP1252\n", "cp1252"},
        {"X-Note: charset=UTF-8\n", ""},
        {"Content-Type: text/plain\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        EXPECT_EQ(MoCatalogue::Parse(MoBytes({{"", c.Header}}, false)).Charset(), c.Charset);
    }
    EXPECT_EQ(MoCatalogue::Parse(MoBytes({{"groups", "gruppi"}}, true)).Charset(), "");
}
