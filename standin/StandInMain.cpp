// quillmark-standin: the stand-in service as a program, for trying the client by hand.
//   quillmark-standin [--port N] [--demo] [--report-folder FOLDER] [--reply METHOD FILE]...
//                     [--reply-for METHOD NAME VALUE FILE]... [--get PATH FILE]...
// --demo serves the demo album, its login page and the version endpoint, accepting the key and
// secret in QUILLMARK_API_KEY and QUILLMARK_SHARED_SECRET (read from the environment, not the
// command line, where any user of the machine could read them); --report-folder writes its
// square pictures beside the program's report in FOLDER instead of serving them.
// Prints the port on the first line of standard output, then serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "standin/DemoAlbum.h"
#include "standin/StandInCommandLine.h"
#include "standin/StandInService.h"

int main(int argc, char** argv)
{
    // Read whole before anything listens, so a mistyped option stops the program at once.
    const std::optional<standin::StandInOptions> options = standin::ReadCommandLine({argv + 1, argv + argc});
    if (!options) {
        std::fputs(standin::StandInUsage, stderr);
        return 2;
    }

    const char* apiKey = std::getenv("QUILLMARK_API_KEY");
    const char* sharedSecret = std::getenv("QUILLMARK_SHARED_SECRET");
    if (options->Demo && (!apiKey || !*apiKey || !sharedSecret || !*sharedSecret)) {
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
        standin::StandInService service(options->Port);
        if (options->Demo)
            standin::InstallDemo(service, apiKey, sharedSecret, options->ReportFolder);
        for (const auto& reply : options->Replies) {
            if (reply.IdName.empty())
                service.ScriptReply(reply.Method, standin::StandInReply::FromFile(reply.File));
            else
                service.ScriptReply(reply.Method, reply.IdName, reply.IdValue,
                                    standin::StandInReply::FromFile(reply.File));
        }
        for (const auto& get : options->Gets)
            service.ServeGet(get.Path, standin::StandInReply::FromFile(get.File));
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
