/*
 * Carries a posting from the user's choice to the final message. PostChosenPhotos secures write
 * permission, opens the store, builds a signed client and lets PostToPools work, gathering each
 * result through its callback. ResultLines words a single result, Tally counts them all, and
 * AfterPosting takes the placed photos out of the summary. Once posting has begun, its normal end,
 * a stop and a failure all hand the window that reduced summary.
 */
#include "scan/PostingRun.h"

#include <algorithm>
#include <map>

#include "base/Format.h"
#include "base/StopScope.h"
#include "base/Translation.h"
#include "base/Trim.h"
#include "scan/PoolStore.h"
#include "scan/ServiceClient.h"
#include "scan/SignIn.h"
#include "store/Store.h"

namespace scan {

namespace {

// Tally walks this list, so its order is the order of the counts, and an outcome missing here
// would be missing from the message.
constexpr PostOutcome AllOutcomes[] = {PostOutcome::Added,         PostOutcome::Pending,  PostOutcome::AlreadyPending,
                                       PostOutcome::AlreadyInPool, PostOutcome::MaxPools, PostOutcome::LimitReached,
                                       PostOutcome::NotAllowed,    PostOutcome::PoolFull, PostOutcome::PoolDisabled,
                                       PostOutcome::Refused,       PostOutcome::Unknown};

constexpr const char* LeftOutWords = "not sent, the group's limit is used up";

// The words the window shows for a result; one left out was never sent.
std::string ResultWord(const PostResult& result)
{
    // A photo left out carries LimitReached as its outcome; without this test it would read as if
    // the service had answered.
    if (!result.Sent)
        return base::_(LeftOutWords);
    return base::_(OutcomeWord(result.Outcome));
}

// A line such as `"Dawn" to Gold Pool: added`, as each result comes.
class ResultLines {
public:
    // Copies the names into maps, so a line can be made later without going back to the summary.
    explicit ResultLines(const PoolSummary& summary)
    {
        for (const ReadyGroup& group : summary.Ready) {
            m_groupNames[group.Link.GroupId] =
                group.Link.GroupName.empty() ? group.AwardGroup : std::string(base::Trim(group.Link.GroupName));
            for (const ReadyPhoto& photo : group.Photos)
                m_titles[photo.PhotoId] = photo.Title.empty() ? photo.PhotoId : photo.Title;
        }
    }

    std::string Line(const PostResult& result) const
    {
        return base::FillIn(base::_("\"%s\" to %s: %s"),
                            {Find(m_titles, result.PhotoId), Find(m_groupNames, result.GroupId), ResultWord(result)});
    }

private:
    static std::string Find(const std::map<std::string, std::string>& names, const std::string& id)
    {
        // An id that the summary does not hold is shown as it is, so a line can still be made.
        const auto found = names.find(id);
        return found == names.end() ? id : found->second;
    }

    std::map<std::string, std::string> m_groupNames;
    std::map<std::string, std::string> m_titles;
};

// "added: 2" for each outcome that came, the photos left out last, joined by separator.
std::string Tally(const std::vector<PostResult>& results, const std::string& separator)
{
    std::vector<std::string> counts;
    const auto countOf = [&results](auto matches) { return std::count_if(results.begin(), results.end(), matches); };
    for (PostOutcome outcome : AllOutcomes) {
        // Zero counts are skipped: two sent and added plus one left out give "added: 2" and then
        // the left-out words with 1.
        if (const auto n = countOf([outcome](const PostResult& r) { return r.Sent && r.Outcome == outcome; }))
            counts.push_back(base::_(OutcomeWord(outcome)) + ": " + std::to_string(n));
    }
    if (const auto n = countOf([](const PostResult& r) { return !r.Sent; }))
        counts.push_back(base::_(LeftOutWords) + ": " + std::to_string(n));
    // No results give an empty text, which endStopped uses to drop the dash.
    std::string text;
    for (const std::string& count : counts)
        text += (text.empty() ? "" : separator) + count;
    return text;
}

// Write permission, asked through the browser unless the kept sign-in has it; false when the
// user cancelled or the sign-in failed (its message has said why).
bool HasWritePermission(const PostingSetup& setup)
{
    // Both are needed: a token not known to write, or a write flag without a token, leads to the
    // browser.
    if (setup.SignIns.OAuthTokenWrites() && !setup.SignIns.OAuthAccessToken().Token.empty())
        return true;
    const flickr::OAuthToken token =
        SignInWithOAuth(setup.Settings.OAuthBaseUrl, {setup.Settings.ApiKey, setup.Settings.SharedSecret, "", ""},
                        setup.Window, Permission::Write);
    if (token.Token.empty())
        return false;
    // The token is kept before Save so that the saved sign-in includes it and the next posting
    // need not ask again.
    setup.SignIns.KeepOAuthWriteToken(token);
    setup.SignIns.Save();
    return true;
}

} // namespace

void PostChosenPhotos(const PostingSetup& setup, const PoolSummary& summary, const std::vector<PoolPosting>& chosen)
{
    ScanView& window = setup.Window;
    int total = 0;
    for (const PoolPosting& posting : chosen)
        total += static_cast<int>(posting.PhotoIds.size());
    // Ends before the sign-in, so an empty choice does not open the browser.
    if (total == 0)
        return;

    // Declared outside the try so that the handlers below can still see what was posted; the
    // vector PostToPools returns is lost when it throws.
    std::vector<PostResult> results;
    const ResultLines lines(summary);
    const auto endStopped = [&] {
        window.HideProgress();
        window.ShowPoolSummary(AfterPosting(summary, results));
        const std::string done = Tally(results, ", ");
        window.ShowStatus(base::_("Posting stopped") + (done.empty() ? "" : " - " + done));
    };
    try {
        // Asked before the store is opened, so the store is not held while the user is busy in the
        // browser.
        if (!HasWritePermission(setup)) {
            window.ShowStatus(base::_("Nothing was posted"));
            return;
        }
        const auto store = OpenPoolStore(setup.DataFolder, window);
        // OpenPoolStore has already told the user why, so this returns without another message.
        if (!store)
            return;
        auto client = MakeServiceClient(setup.Settings, setup.DataFolder, window,
                                        [] { return !base::CurrentStopToken().stop_requested(); });
        // Read only now, because HasWritePermission may just have replaced the kept token.
        client->UseOAuthToken(setup.SignIns.OAuthAccessToken());
        client->SignAllCalls(true);
        window.ShowStatus(base::_("Posting..."));
        window.ShowProgress(0, total, "");
        // Photos left out come through here too, so the progress counts them and reaches total
        // when the posting runs to its end.
        PostToPools(client->Groups(), chosen, store->Pools(), [&](const PostResult& result) {
            results.push_back(result);
            window.ShowStatus(lines.Line(result));
            window.ShowProgress(static_cast<int>(results.size()), total, "");
        });
        window.HideProgress();
        window.ShowPoolSummary(AfterPosting(summary, results));
        window.ShowMessage(base::_("Posting done.") + "\r\n" + Tally(results, "\r\n"));
        if (!client->BudgetProblem().empty())
            window.ShowMessage(client->BudgetProblem());
    } catch (const base::StepCancelled&) {
        // A stop is a normal end here: it is shown in the status and goes no further.
        endStopped();
    } catch (...) {
        // What was posted stays posted, and kept: the window must not offer it again.
        window.HideProgress();
        window.ShowPoolSummary(AfterPosting(summary, results));
        // Unlike a stop, other failures go on to the caller once the window is up to date.
        throw;
    }
}

// summary is taken by value, so the caller's own stays as it was before the posting.
PoolSummary AfterPosting(PoolSummary summary, const std::vector<PostResult>& results)
{
    for (ReadyGroup& group : summary.Ready) {
        int used = 0;
        bool limitReached = false;
        for (const PostResult& result : results) {
            // Photos left out carry LimitReached as well. After "pool full" with 3 adds remaining,
            // counting them would wrongly set the remainder to 0.
            if (result.GroupId != group.Link.GroupId || !result.Sent)
                continue;
            used += UsesTheLimit(result.Outcome) ? 1 : 0;
            limitReached |= result.Outcome == PostOutcome::LimitReached;
            if (LeavesPhotoInPool(result.Outcome))
                std::erase_if(group.Photos, [&](const ReadyPhoto& photo) { return photo.PhotoId == result.PhotoId; });
        }
        // Remaining 5 with two added, one pending and one already in the pool becomes 2. An absent
        // Remaining stays absent, since there is no number to lower.
        if (group.Throttle.Remaining)
            group.Throttle.Remaining = limitReached ? 0 : std::max(0, *group.Throttle.Remaining - used);
    }
    // Runs after the loop because erasing groups inside it would disturb the iteration; a group
    // that had no ready photos to begin with goes too.
    std::erase_if(summary.Ready, [](const ReadyGroup& group) { return group.Photos.empty(); });
    return summary;
}

} // namespace scan
