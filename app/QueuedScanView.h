#pragma once
#include <atomic>

#include "app/WindowThreadCalls.h"
#include "scan/ScanView.h"

namespace app {

// The window as the run's thread sees it: each call is made on the window's thread, in order.
// What the run shows is queued and the run goes on; what it reads and every box it shows (a
// message, a question, the sign-in's boxes) waits for the window's answer. "Similar" and the star
// filters, which the run reads for every comment and row, are kept here as the window last set
// them, so reading them costs the run no wait. Once the window closes, reads answer empty,
// questions Cancel, and nothing more is shown.
class QueuedScanView : public scan::ScanView {
public:
    // window: its calls are made on the window's thread, which also makes this view.
    QueuedScanView(scan::ScanView& window, WindowThreadCalls& calls);

    // The window's thread tells of a change of "Similar" or of a star filter.
    void NoteSimilar(bool similar) { m_similar = similar; }
    void NoteStarShown(awards::Star star, bool shown) { m_starsShown[Index(star)] = shown; }

    std::string UserId() const override;
    void FillUserId(const std::string& userId) override;
    std::string PhotoAddress() const override;
    int PhotosToCheck() const override;
    void SetPhotosToCheck(int count) override;
    int StartFrom() const override;
    void SetStartFrom(int position) override;
    bool IgnoresRefinements() const override { return m_similar; }
    bool IsStarShown(awards::Star star) const override { return m_starsShown[Index(star)]; }
    bool RereadsEverything() const override;
    void SetRereadsEverything(bool reread) override;
    void ShowPhotoTotal(int count) override;
    void ShowCommentTotal(int count) override;
    void ShowAwardTotal(int count) override;
    void ShowPoolSummary(const scan::PoolSummary& summary) override;
    void ShowStatus(const std::string& text) override;
    void SetStartEnabled(bool enabled) override;
    void SetStopEnabled(bool enabled) override;
    void SetExportEnabled(bool enabled) override;
    bool IsExportEnabled() const override;
    void ShowProgress(int current, int total, const std::string& text) override;
    void HideProgress() override;
    void ShowMessage(const std::string& text) override;
    bool ShowOkCancelMessage(const std::string& text) override;
    bool OpenAddress(const std::string& address) override;
    void OpenSignInPage(const std::string& address) override;
    scan::SignInWaitEnd WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit) override;
    std::optional<std::string> AskForSignInCode() override;

private:
    static size_t Index(awards::Star star) { return static_cast<size_t>(star) - 1; }
    template <class Answer>
    Answer Ask(std::function<Answer()> call, Answer ifClosed) const
    {
        return m_calls.Ask(std::move(call), std::move(ifClosed));
    }
    void Post(std::function<void()> call) { m_calls.Post(std::move(call)); }

    scan::ScanView& m_window;
    WindowThreadCalls& m_calls;
    std::atomic<bool> m_similar;
    std::atomic<bool> m_starsShown[4];
};

} // namespace app
