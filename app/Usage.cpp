#include "app/Usage.h"

#include <cstdio>
#include <string_view>

#include "app/CommandLineOptions.h"
#include "base/Version.h"

namespace app {

std::string UsageText()
{
    return "Usage: Quillmark\n"
           "       Quillmark --scan [--user ID | --photo ADDRESS] [options]\n"
           "       Quillmark --help | --version\n"
           "Counts the award comments of your Flickr groups under your photos and writes an HTML report.\n"
           "Without an option it opens its window.\n"
           "\n"
           "Options:\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n" +
           CommandLineHelp() +
           "\n"
           "Flickr key:\n"
           "  Quillmark needs a Flickr API key and its secret of your own: get them at\n"
           "  https://www.flickr.com/services/apps/create/ and type them in the window's \"Flickr key\" box,\n"
           "  which keeps them in the desktop's keyring (or, when none answers, in a file of the data folder\n"
           "  that only you can read).\n"
           "\n"
           "Environment:\n"
           "  QUILLMARK_API_KEY, QUILLMARK_SHARED_SECRET  a key and secret that win over the kept ones\n"
           "  QUILLMARK_REREAD_DAYS  days after which a stored photo is read again (default 3650)\n"
           "  QUILLMARK_NOTIFY  off: no desktop notification when a photo passes\n"
           "  QUILLMARK_SERVICE_URL  the API's root address (default https://api.flickr.com/)\n"
           "\n"
           "Files:\n"
           "  $XDG_DATA_HOME/Quillmark (by default ~/.local/share/Quillmark): GroupInfo.txt, the groups and\n"
           "  their award texts; the store; results.html, the report.\n";
}

std::string VersionText()
{
    return "Quillmark " QUILLMARK_VERSION "\n";
}

std::optional<int> AnswerInformationOption(int argc, char** argv)
{
    if (argc != 2)
        return std::nullopt;
    const std::string_view option = argv[1];
    if (option != "--help" && option != "--version")
        return std::nullopt;
    const std::string text = option == "--help" ? UsageText() : VersionText();
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace app
