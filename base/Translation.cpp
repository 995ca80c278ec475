#include "base/Translation.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "base/Format.h"
#include "base/MoCatalogue.h"

namespace base {

namespace {

std::unique_ptr<const MoCatalogue>& Current()
{
    static std::unique_ptr<const MoCatalogue> catalogue;
    return catalogue;
}

// The folder name the loaded catalogue was found under.
std::string& CurrentLanguage()
{
    static std::string language;
    return language;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "it_IT.UTF-8@euro" -> "it_IT"; the neutral locales give "".
std::string LanguageAndCountry(const std::string& localeName)
{
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    return (name == "C" || name == "POSIX") ? std::string() : name;
}

bool IsFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CatalogueError(Format("the file cannot be opened (%s)", std::strerror(errno)));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw CatalogueError("the file cannot be read");
    return content.str();
}

std::string CataloguePath(const std::string& folder, const std::string& language)
{
    return folder + "locale/" + language + "/LC_MESSAGES/default.mo";
}

} // namespace

std::string _(std::string_view english)
{
    if (const auto& catalogue = Current()) {
        if (const std::string_view* translation = catalogue->Find(english))
            return std::string(*translation);
    }
    return std::string(english);
}

std::string _n(std::string_view singular, std::string_view plural, uint64_t n)
{
    if (const auto& catalogue = Current()) {
        if (const auto translation = catalogue->FindPlural(singular, n))
            return std::string(*translation);
    }
    return std::string(n == 1 ? singular : plural);
}

std::string TextLanguage()
{
    if (!Current())
        return "en";
    // "pt_BR@latin" -> "pt-BR"
    std::string tag = CurrentLanguage().substr(0, CurrentLanguage().find('@'));
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

std::string TranslationLanguage()
{
    const std::string lang = Environment("LANG");
    if (!lang.empty())
        return lang.substr(0, lang.find('.'));
    // The user's locale as the C library would pick it for messages, then the one in effect.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES"}) {
        const std::string value = Environment(variable);
        if (!value.empty()) {
            const std::string language = LanguageAndCountry(value);
            return language.empty() ? "C" : language;
        }
    }
    if (const char* current = std::setlocale(LC_MESSAGES, nullptr)) {
        const std::string language = LanguageAndCountry(current);
        if (!language.empty())
            return language;
    }
    return "C";
}

std::optional<std::string> LoadTranslation(const std::string& folder, const std::string& language)
{
    UnloadTranslation();
    // A language name is one folder name; anything else could lead the search elsewhere.
    if (language.empty() || language.find('/') != std::string::npos || language == "." || language == "..")
        return std::nullopt;

    std::string found = language;
    std::string path = CataloguePath(folder, found);
    if (!IsFile(path)) {
        found = language.substr(0, 2);
        if (found == language || found == ".." || !IsFile(path = CataloguePath(folder, found)))
            return std::nullopt;
    }

    try {
        auto catalogue = std::make_unique<const MoCatalogue>(MoCatalogue::Parse(ReadWholeFile(path)));
        const std::string charset = catalogue->Charset();
        if (charset != "utf-8")
            throw CatalogueError(charset.empty() ? std::string("its header does not declare a charset")
                                                 : "it declares the charset \"" + charset + "\" instead of UTF-8");
        Current() = std::move(catalogue);
        CurrentLanguage() = found;
        return std::nullopt;
    } catch (const CatalogueError& error) {
        return Format("The translation catalogue \"%s\" cannot be used: %s. The program's texts stay in English.",
                      path.c_str(), error.Message.c_str());
    }
}

void UnloadTranslation()
{
    Current().reset();
}

} // namespace base
