#pragma once

namespace scan {

// How the last Start of a run ended, for a caller with no window to read it from.
enum class RunEnd {
    NotRun,        // no Start has run yet (one that finds a run or a report under way changes nothing)
    NoSubject,     // no user id and no photo address to read
    NoGroups,      // no group is in use
    BadSetting,    // a setting the run needs is missing or not understood
    StoreBusy,     // another Quillmark is using the data folder's store
    SignInFailed,  // the saved sign-in was refused or could not be confirmed
    NothingListed, // the listing or the service failed before the photos: nothing written
    NothingRead,   // no photo could be read: the previous report is kept
    Stopped,       // a Stop (or a service that gave up) ended it; the report of what was read is written
    Done,          // the report is written
};

} // namespace scan
