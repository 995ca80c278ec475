#pragma once
// What "Post..." does once the user has chosen the photos: on the window's worker, the sign-in
// with write permission the first time, then one add at a time through PostToPools.
#include <string>
#include <vector>

#include "base/Settings.h"
#include "scan/PoolPosting.h"
#include "scan/ReadyToPost.h"
#include "scan/ScanView.h"
#include "scan/SignInStore.h"

namespace scan {

// What posting shares with the run: all of it belongs to the window and outlives the posting.
struct PostingSetup {
    ScanView& Window;
    const base::Settings& Settings;
    const std::string& DataFolder; // ending with "/"
    SignInStore& SignIns;
};

// Posts the chosen photos of summary's ready ones. A kept sign-in not known to write is replaced
// first through the browser (SignInWithOAuth with Permission::Write), and saved; a cancel there
// posts nothing. Each outcome is shown in the status as it comes and kept in the store; at the
// end the window is handed the summary less the photos now in a pool or pending
// (ShowPoolSummary) and a message counts the outcomes. A stop of the calling thread's token ends
// it at once, with what was done in the status. A store another Quillmark holds posts nothing.
void PostChosenPhotos(const PostingSetup& setup, const PoolSummary& summary, const std::vector<PoolPosting>& chosen);

// The summary after those results: photos now in a pool or pending leave their group, and a
// group's remaining limit goes down by the adds that used it (to nothing after "limit reached").
PoolSummary AfterPosting(PoolSummary summary, const std::vector<PostResult>& results);

} // namespace scan
