// quillmark-standin: the stand-in service as a program, for trying the client by hand.
//   quillmark-standin [--port N] [--demo] [--reply METHOD FILE]... [--reply-for METHOD NAME VALUE FILE]...
//                     [--get PATH FILE]...
// --demo serves the demo album, its login page and the version endpoint, accepting the key and
// secret in QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET (read from the environment, not the
// command line, where any user of the machine could read them).
// Prints the port on the first line of standard output, then serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "standin/DemoAlbum.h"
#include "standin/StandInService.h"

namespace {

int Usage()
{
    std::fputs("usage: quillmark-standin [--port N] [--demo] [--reply METHOD FILE]...\n"
               "                         [--reply-for METHOD NAME VALUE FILE]... [--get PATH FILE]...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    int port = 0;
    bool demo = false;
    // Checked first so a mistyped option stops the program before anything listens.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--demo") {
            demo = true;
            continue;
        }
        const size_t operands = args[i] == "--port"                          ? 1
                                : args[i] == "--reply" || args[i] == "--get" ? 2
                                : args[i] == "--reply-for"                   ? 4
                                                                             : 0;
        if (operands == 0 || i + operands >= args.size())
            return Usage();
        if (args[i] == "--port") {
            const std::string& text = args[i + 1];
            if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos ||
                std::stoi(text) > 65535)
                return Usage();
            port = std::stoi(text);
        }
        i += operands;
    }

    const char* apiKey = std::getenv("QUILLMARK_API_KEY");
    const char* sharedSecret = std::getenv("QUILLMARK_SHARED_SECRET");
    if (demo && (!apiKey || !*apiKey || !sharedSecret || !*sharedSecret)) {
        std::fputs("quillmark-standin: --demo needs QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET in the environment\n",
                   stderr);
        return 2;
    }

    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        standin::StandInService service(port);
        if (demo)
            standin::InstallDemo(service, apiKey, sharedSecret);
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--reply") {
                service.ScriptReply(args[i + 1], standin::StandInReply::FromFile(args[i + 2]));
                i += 2;
            } else if (args[i] == "--reply-for") {
                service.ScriptReply(args[i + 1], args[i + 2], args[i + 3],
                                    standin::StandInReply::FromFile(args[i + 4]));
                i += 4;
            } else if (args[i] == "--get") {
                service.ServeGet(args[i + 1], standin::StandInReply::FromFile(args[i + 2]));
                i += 2;
            } else if (args[i] == "--port") {
                ++i;
            }
        }
        std::printf("%d\n", service.Port());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stop, &received);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmark-standin: %s\n", error.what());
        return 1;
    }
    return 0;
}
