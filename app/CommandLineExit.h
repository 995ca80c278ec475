#pragma once
#include <cstdint>

#include "scan/RunEnd.h"

namespace app {

// What the command-line face's exit status tells a script.
enum class ExitCode {
    Done = 0,
    WrongUsage = 1,
    PhotosUnread = 2,
    NotSignedIn = 3,
    FaultySetting = 4,
    Stopped = 5,
    ListingFailed = 6,
    DataFolderBusy = 7,
};

struct ExitCodeLine {
    ExitCode Code;
    const char* Meaning;
};

inline constexpr ExitCodeLine ExitCodeLines[] = {
    {ExitCode::Done, "done: the report is written"},
    {ExitCode::WrongUsage, "wrong usage: an unknown option or value, or no user id"},
    {ExitCode::PhotosUnread, "done, but some photos could not be read (none at all: the previous report is kept)"},
    {ExitCode::NotSignedIn, "not signed in, or the saved sign-in was refused: sign in once from the window"},
    {ExitCode::FaultySetting, "a fault in GroupInfo.txt, GroupRules.txt or a setting"},
    {ExitCode::Stopped, "stopped (SIGINT, SIGTERM or a busy service): the report of what was read is written"},
    {ExitCode::ListingFailed, "nothing written: the listing or the service failed, or the report could not be written"},
    {ExitCode::DataFolderBusy, "another Quillmark is using the data folder"},
};

// The exit status of a run that ended so; unreadPhotos: photos of the run that could not be read.
inline ExitCode ExitCodeOf(scan::RunEnd end, int32_t unreadPhotos)
{
    switch (end) {
    case scan::RunEnd::Done: return unreadPhotos > 0 ? ExitCode::PhotosUnread : ExitCode::Done;
    case scan::RunEnd::NothingRead: return ExitCode::PhotosUnread;
    case scan::RunEnd::Stopped: return ExitCode::Stopped;
    case scan::RunEnd::NoSubject: return ExitCode::WrongUsage;
    case scan::RunEnd::NoGroups:
    case scan::RunEnd::BadSetting: return ExitCode::FaultySetting;
    case scan::RunEnd::StoreBusy: return ExitCode::DataFolderBusy;
    case scan::RunEnd::SignInFailed: return ExitCode::NotSignedIn;
    case scan::RunEnd::NotRun:
    case scan::RunEnd::NothingListed: break;
    }
    return ExitCode::ListingFailed;
}

} // namespace app
