#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "report/ReportView.h"
#include "scan/ReadyToPost.h"

namespace scan {

// What the user id field shows until the user types one; a run refuses to start with it.
inline constexpr const char* PlaceholderUserId = "00000000@N00";
// What the user is asked when no user id is known; the English text is the translation key.
inline constexpr const char* UserIdPrompt =
    "Please insert your user ID\r\n\r\nNOTE: the user ID is something like 12345678@N90\r\n"
    "Flickr shows yours, once you are signed in there, under \"Useful Values\" on any page of its API "
    "Explorer, such as https://www.flickr.com/services/api/explore/flickr.test.login";

// How the wait for the browser's return from the sign-in page ended.
enum class SignInWaitEnd { Arrived, TypeCode, Cancelled, TimedOut };

// What the scan run reads from and shows in the main window. The run calls it from its own
// thread: the window implements it with every call made on the window's thread (a question
// waits there for its answer, other calls are queued), logic tests with a recording fake that
// answers in place. Keeps the logic folders free of any toolkit header.
class ScanView : public report::ReportView {
public:
    virtual std::string UserId() const = 0;
    // Puts the signed-in account's id into the user id field, which was empty.
    virtual void FillUserId(const std::string& userId) = 0;
    virtual std::string PhotoAddress() const = 0; // empty in album mode

    virtual void SetPhotosToCheck(int count) = 0;
    virtual int StartFrom() const = 0;
    virtual void SetStartFrom(int position) = 0;

    // "Similar": every group's refining text is ignored.
    virtual bool IgnoresRefinements() const = 0;
    // "Read every photo again": the next run asks the service for every photo the store holds,
    // not only for the new and changed ones. The run clears it once the store has taken it.
    virtual bool RereadsEverything() const = 0;
    virtual void SetRereadsEverything(bool reread) = 0;

    virtual void ShowPhotoTotal(int count) = 0;
    virtual void ShowCommentTotal(int count) = 0;
    virtual void ShowAwardTotal(int count) = 0;
    // At the end of an album run that read the user's groups: what is ready to post, and what
    // linking by hand needs. Not called when the pools could not be read.
    virtual void ShowPoolSummary(const PoolSummary& summary) = 0;

    virtual void SetStartEnabled(bool enabled) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    virtual void SetExportEnabled(bool enabled) = 0;
    virtual bool IsExportEnabled() const = 0;

    // The bar goes away at the end of the run.
    virtual void HideProgress() = 0;

    // A modal message box with OK and Cancel; true for OK.
    virtual bool ShowOkCancelMessage(const std::string& text) = 0;

    // Hands the sign-in's page to the desktop's open action without a word of its own: the
    // sign-in's boxes that follow show its address, and say when it could not be opened.
    virtual void OpenSignInPage(const std::string& address) = 0;

    // A small box saying the sign-in waits for the browser, with a button to type the code
    // instead and Cancel, while the window keeps painting. It asks arrived often and closes by
    // itself once that says true, or once limit has passed.
    virtual SignInWaitEnd WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit) = 0;
    // A small input box for the code the service shows; nothing when it is cancelled.
    virtual std::optional<std::string> AskForSignInCode() = 0;
};

} // namespace scan
