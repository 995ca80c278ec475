#pragma once
// A window for logic tests: holds the fields the logic reads and records every visible effect
// in order, so a test can assert the sequence of status texts, messages and button states.
#include <functional>
#include <string>
#include <vector>

#include "scan/ScanView.h"

class RecordingWindow : public scan::ScanView {
public:
    std::string UserIdText = scan::PlaceholderUserId;
    std::string PhotoAddressText;
    int PhotosToCheckValue = 10;
    int StartFromValue = 1;
    bool Similar = false;
    bool RereadAll = false;
    bool StarsShown[4] = {true, true, true, true}; // by star, Passed first
    std::string PhotoTotal = "0", CommentTotal = "0", AwardTotal = "0", Status;
    scan::PoolSummary Pools; // as the last run handed it
    bool StartEnabled = false, StopEnabled = false, ExportEnabled = false;
    bool OpenAccepted = true;
    bool OkCancelAnswer = true; // what the OK and Cancel boxes are answered: true for OK

    std::vector<std::string> Events;   // "status:...", "message:...", "open:...", "start:1", ...
    std::vector<std::string> Messages; // message box texts
    std::vector<std::string> Opened;   // addresses handed to the open action
    std::vector<std::string> Progress; // "current/total text" of the progress bar; "hidden"
    // What the user does at a chosen moment, e.g. press Stop: as a status is shown, as the
    // progress bar moves (a listing page, a photo, a report row), or once a photo's counts are shown.
    std::function<void()> OnShowStatus;
    std::function<void()> OnShowProgress;
    std::function<void()> OnPhotoCounted;
    std::function<void(const std::string&)> OnShowMessage;
    // How the sign-in wait ends; without it the wait ends as arrived() says at once (the tests'
    // browsers have come back by then).
    std::function<scan::SignInWaitEnd()> OnWaitForSignIn;
    std::optional<std::string> SignInCode; // what the code box answers; nothing: Cancel

    std::string UserId() const override { return UserIdText; }
    void FillUserId(const std::string& userId) override
    {
        UserIdText = userId;
        Events.push_back("userid:" + userId);
    }
    std::string PhotoAddress() const override { return PhotoAddressText; }
    int PhotosToCheck() const override { return PhotosToCheckValue; }
    void SetPhotosToCheck(int value) override
    {
        PhotosToCheckValue = value;
        Events.push_back("nphoto:" + std::to_string(value));
    }
    int StartFrom() const override { return StartFromValue; }
    void SetStartFrom(int value) override
    {
        StartFromValue = value;
        Events.push_back("startfrom:" + std::to_string(value));
    }
    bool IgnoresRefinements() const override { return Similar; }
    bool IsStarShown(awards::Star star) const override { return StarsShown[static_cast<int>(star) - 1]; }
    bool RereadsEverything() const override { return RereadAll; }
    void SetRereadsEverything(bool reread) override
    {
        RereadAll = reread;
        Events.push_back(std::string("reread:") + (reread ? "1" : "0"));
    }
    void ShowPhotoTotal(int count) override { PhotoTotal = std::to_string(count); }
    void ShowCommentTotal(int count) override { CommentTotal = std::to_string(count); }
    void ShowAwardTotal(int count) override
    {
        AwardTotal = std::to_string(count);
        if (OnPhotoCounted)
            OnPhotoCounted();
    }
    void ShowPoolSummary(const scan::PoolSummary& summary) override { Pools = summary; }
    void ShowStatus(const std::string& text) override
    {
        Status = text;
        Events.push_back("status:" + text);
        if (OnShowStatus)
            OnShowStatus();
    }
    void SetStartEnabled(bool enabled) override
    {
        StartEnabled = enabled;
        Events.push_back(std::string("start:") + (enabled ? "1" : "0"));
    }
    void SetStopEnabled(bool enabled) override
    {
        StopEnabled = enabled;
        Events.push_back(std::string("stop:") + (enabled ? "1" : "0"));
    }
    void SetExportEnabled(bool enabled) override
    {
        ExportEnabled = enabled;
        Events.push_back(std::string("export:") + (enabled ? "1" : "0"));
    }
    bool IsExportEnabled() const override { return ExportEnabled; }
    void ShowProgress(int current, int total, const std::string& text) override
    {
        Progress.push_back(std::to_string(current) + "/" + std::to_string(total) + " " + text);
        if (OnShowProgress)
            OnShowProgress();
    }
    void HideProgress() override { Progress.push_back("hidden"); }
    void ShowMessage(const std::string& text) override
    {
        Messages.push_back(text);
        Events.push_back("message:" + text);
        if (OnShowMessage)
            OnShowMessage(text);
    }
    // Recorded as a message; OkCancelAnswer answers it.
    bool ShowOkCancelMessage(const std::string& text) override
    {
        ShowMessage(text);
        return OkCancelAnswer;
    }
    bool OpenAddress(const std::string& address) override
    {
        Opened.push_back(address);
        Events.push_back("open:" + address);
        return OpenAccepted;
    }
    // The same browser as OpenAddress.
    void OpenSignInPage(const std::string& address) override { OpenAddress(address); }
    scan::SignInWaitEnd WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit) override
    {
        Events.push_back("wait:" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
        if (OnWaitForSignIn)
            return OnWaitForSignIn();
        return arrived() ? scan::SignInWaitEnd::Arrived : scan::SignInWaitEnd::TimedOut;
    }
    std::optional<std::string> AskForSignInCode() override
    {
        Events.push_back("code?");
        return SignInCode;
    }
};
