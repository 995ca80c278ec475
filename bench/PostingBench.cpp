// The calls of one posting from the window's side against the local stand-in: adds, one
// groups.getInfo per group for its limit just before, and a contexts read only where a reply was
// lost.
#include <memory>

#include "Bench.h"
#include "base/Sleep.h"
#include "flickr/PauseGenerator.h"
#include "scan/PostingRun.h"
#include "standin/StandInAuth.h"
#include "standin/StandInGroups.h"
#include "standin/StandInService.h"
#include "tests/support/RecordingSignInStore.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TempFolder.h"

namespace bench {

namespace {

const std::string Key = "0123456789abcdef0123456789abcdef";
const std::string Secret = "fedcba9876543210";

struct PostingCalls {
    int All = 0, Adds = 0, GroupInfo = 0, Contexts = 0;
};

// Five photos to two groups, three to one with a daily limit and two to one without; with
// lostReplies, the first adds' replies are lost after the adds took effect.
PostingCalls PostFive(int lostReplies)
{
    standin::StandInService service;
    const auto auth = std::make_shared<standin::StandInAuth>(Key, Secret);
    const auto groups = std::make_shared<standin::StandInGroups>("12345678@N00");
    groups->AddGroup({.Id = "1@N20", .Name = "Gold", .ThrottleMode = "day", .ThrottleCount = 5, .Remaining = 5});
    groups->AddGroup({.Id = "2@N20", .Name = "Silver"});
    standin::InstallAuth(service, auth);
    standin::InstallGroups(service, groups, auth);
    for (int call = 1; call <= lostReplies; ++call)
        service.InjectFault("flickr.groups.pools.add", call, standin::StandInFault::LoseReply());

    RecordingWindow window;
    RecordingSignInStore signIns;
    const auto [token, secret] = auth->OAuth().IssueAccessToken("write");
    signIns.KeepOAuthWriteToken({token, secret});
    TempFolder data;
    base::Settings settings;
    settings.ApiKey = Key;
    settings.SharedSecret = Secret;
    settings.ServiceBaseUrl = service.BaseUrl();
    const std::string folder = data.Folder();
    scan::PostChosenPhotos({window, settings, folder, signIns}, {},
                           {{"1@N20", {"1", "2", "3"}}, {"2@N20", {"4", "5"}}});

    PostingCalls calls;
    for (const auto& request : service.RequestsTo("/services/rest/")) {
        const std::string method = request.Params.Value("method");
        ++calls.All;
        calls.Adds += method == "flickr.groups.pools.add";
        calls.GroupInfo += method == "flickr.groups.getInfo";
        calls.Contexts += method == "flickr.photos.getAllContexts";
    }
    return calls;
}

Ratio Line(const std::string& name, const PostingCalls& calls, int lostReplies)
{
    // Every call beyond an add per photo, a limit per group and a contexts read per lost reply.
    const int extra = calls.All - (5 + 2 + lostReplies);
    return {name, static_cast<double>(extra), "0",
            std::to_string(calls.All) + " calls: " + std::to_string(calls.Adds) + " pools.add, " +
                std::to_string(calls.GroupInfo) + " groups.getInfo, " + std::to_string(calls.Contexts) +
                " photos.getAllContexts",
            extra == 0 && calls.Adds == 5 && calls.GroupInfo == 2 && calls.Contexts == lostReplies};
}

} // namespace

std::vector<Ratio> MeasurePosting()
{
    const base::SeamOverride<base::SleepFunction> noWaits(base::SleepSeam(), [](unsigned) {});
    const base::SeamOverride<uint32_t> pausesFromStart(flickr::PauseGeneratorSeam(), flickr::PauseGeneratorStart);
    return {Line("calls: posting 5 photos to 2 groups, calls beyond adds + 1 getInfo a group", PostFive(0), 0),
            Line("calls: the same with 1 reply lost, beyond those + 1 contexts read", PostFive(1), 1)};
}

} // namespace bench
