#pragma once
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "awards/Star.h"
#include "scan/ScanView.h"

namespace app {

// The run's view for the command line: no widget, nothing on the screen. The inputs are fixed
// before the run; the status goes to standard error, one line each or, on a terminal, one line
// redrawn in place; message boxes become lines there too. It never opens the browser for a
// sign-in: every sign-in question is answered "cancel". The report's address is noted, not
// opened; what is ready to post is a line at the end. Called from the run's thread only.
class ConsoleScanView : public scan::ScanView {
public:
    struct Inputs {
        std::string UserId;
        std::string PhotoAddress; // empty for an album
        int PhotosToCheck = 10;
        int StartFrom = 1;
        bool Similar = false;
        std::set<awards::Star> HiddenStars;
        bool Quiet = false; // no progress, only messages
    };

    // errors: where the lines go; a terminal gets its status redrawn.
    ConsoleScanView(Inputs inputs, std::FILE* errors);
    ~ConsoleScanView() override;
    ConsoleScanView(const ConsoleScanView&) = delete;
    ConsoleScanView& operator=(const ConsoleScanView&) = delete;

    // The address the report was handed to the desktop under; empty until a report is written.
    const std::string& ReportAddress() const { return m_reportAddress; }
    // At the end, quiet or not, once a run has read the pools of linked groups: one line with how
    // many photos are ready to post to them.
    void SayWhatIsReady();

    // scan::ScanView
    std::string UserId() const override { return m_inputs.UserId; }
    void FillUserId(const std::string& userId) override { m_inputs.UserId = userId; }
    std::string PhotoAddress() const override { return m_inputs.PhotoAddress; }
    int PhotosToCheck() const override { return m_inputs.PhotosToCheck; }
    void SetPhotosToCheck(int count) override { m_inputs.PhotosToCheck = count; }
    int StartFrom() const override { return m_inputs.StartFrom; }
    void SetStartFrom(int position) override { m_inputs.StartFrom = position; }
    bool IgnoresRefinements() const override { return m_inputs.Similar; }
    bool IsStarShown(awards::Star star) const override { return !m_inputs.HiddenStars.contains(star); }
    bool RereadsEverything() const override { return false; }
    void SetRereadsEverything(bool) override {}
    void ShowPhotoTotal(int) override {}
    void ShowCommentTotal(int) override {}
    void ShowAwardTotal(int) override {}
    // Kept for SayWhatIsReady.
    void ShowPoolSummary(const scan::PoolSummary& summary) override;
    void ShowStatus(const std::string& text) override;
    void SetStartEnabled(bool) override {}
    void SetStopEnabled(bool) override {}
    void SetExportEnabled(bool enabled) override { m_exportEnabled = enabled; }
    bool IsExportEnabled() const override { return m_exportEnabled; }
    void ShowProgress(int current, int total, const std::string& text) override;
    void HideProgress() override;
    void ShowMessage(const std::string& text) override;
    bool ShowOkCancelMessage(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    void OpenSignInPage(const std::string& address) override;
    scan::SignInWaitEnd WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit) override;
    std::optional<std::string> AskForSignInCode() override;

private:
    // A whole line, after the redrawn one is cleared.
    void WriteLine(const std::string& text);
    void Redraw();

    Inputs m_inputs;
    std::FILE* m_errors;
    const bool m_terminal;
    bool m_exportEnabled = false;
    std::string m_status;
    std::string m_progress;
    bool m_lineShown = false; // a redrawn line stands on the terminal
    std::string m_reportAddress;
    std::optional<size_t> m_readyToPost; // photos, counted once for each group they are ready for
};

} // namespace app
