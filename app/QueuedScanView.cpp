#include "app/QueuedScanView.h"

namespace app {

QueuedScanView::QueuedScanView(scan::ScanView& window, WindowThreadCalls& calls)
    : m_window(window), m_calls(calls), m_similar(window.IgnoresRefinements())
{
    for (const awards::Star star : awards::AllStars)
        m_starsShown[Index(star)] = window.IsStarShown(star);
}

std::string QueuedScanView::UserId() const
{
    return Ask<std::string>([this] { return m_window.UserId(); }, {});
}
void QueuedScanView::FillUserId(const std::string& userId)
{
    Post([this, userId] { m_window.FillUserId(userId); });
}
std::string QueuedScanView::PhotoAddress() const
{
    return Ask<std::string>([this] { return m_window.PhotoAddress(); }, {});
}
int QueuedScanView::PhotosToCheck() const
{
    return Ask<int>([this] { return m_window.PhotosToCheck(); }, 0);
}
void QueuedScanView::SetPhotosToCheck(int count)
{
    Post([this, count] { m_window.SetPhotosToCheck(count); });
}
int QueuedScanView::StartFrom() const
{
    return Ask<int>([this] { return m_window.StartFrom(); }, 0);
}
void QueuedScanView::SetStartFrom(int position)
{
    Post([this, position] { m_window.SetStartFrom(position); });
}
bool QueuedScanView::RereadsEverything() const
{
    return Ask<bool>([this] { return m_window.RereadsEverything(); }, false);
}
void QueuedScanView::SetRereadsEverything(bool reread)
{
    Post([this, reread] { m_window.SetRereadsEverything(reread); });
}
void QueuedScanView::ShowPhotoTotal(int count)
{
    Post([this, count] { m_window.ShowPhotoTotal(count); });
}
void QueuedScanView::ShowCommentTotal(int count)
{
    Post([this, count] { m_window.ShowCommentTotal(count); });
}
void QueuedScanView::ShowAwardTotal(int count)
{
    Post([this, count] { m_window.ShowAwardTotal(count); });
}
void QueuedScanView::ShowPoolSummary(const scan::PoolSummary& summary)
{
    Post([this, summary] { m_window.ShowPoolSummary(summary); });
}
void QueuedScanView::ShowStatus(const std::string& text)
{
    Post([this, text] { m_window.ShowStatus(text); });
}
void QueuedScanView::SetStartEnabled(bool enabled)
{
    Post([this, enabled] { m_window.SetStartEnabled(enabled); });
}
void QueuedScanView::SetStopEnabled(bool enabled)
{
    Post([this, enabled] { m_window.SetStopEnabled(enabled); });
}
void QueuedScanView::SetExportEnabled(bool enabled)
{
    Post([this, enabled] { m_window.SetExportEnabled(enabled); });
}
bool QueuedScanView::IsExportEnabled() const
{
    return Ask<bool>([this] { return m_window.IsExportEnabled(); }, false);
}
void QueuedScanView::ShowProgress(int current, int total, const std::string& text)
{
    Post([this, current, total, text] { m_window.ShowProgress(current, total, text); });
}
void QueuedScanView::HideProgress()
{
    Post([this] { m_window.HideProgress(); });
}
// The run waits for the box's OK, as for any other box.
void QueuedScanView::ShowMessage(const std::string& text)
{
    Ask<bool>(
        [this, text] {
            m_window.ShowMessage(text);
            return true;
        },
        false);
}
bool QueuedScanView::ShowOkCancelMessage(const std::string& text)
{
    return Ask<bool>([this, text] { return m_window.ShowOkCancelMessage(text); }, false);
}
bool QueuedScanView::OpenAddress(const std::string& address)
{
    return Ask<bool>([this, address] { return m_window.OpenAddress(address); }, false);
}
void QueuedScanView::OpenSignInPage(const std::string& address)
{
    Post([this, address] { m_window.OpenSignInPage(address); });
}
scan::SignInWaitEnd QueuedScanView::WaitForSignIn(const std::function<bool()>& arrived, std::chrono::milliseconds limit)
{
    // arrived lives on the run's thread, which a closing lets go while the box may still ask.
    return Ask<scan::SignInWaitEnd>(
        [this, &arrived, limit] {
            return m_window.WaitForSignIn([this, &arrived] { return !m_calls.Closed() && arrived(); }, limit);
        },
        scan::SignInWaitEnd::Cancelled);
}
std::optional<std::string> QueuedScanView::AskForSignInCode()
{
    return Ask<std::optional<std::string>>([this] { return m_window.AskForSignInCode(); }, std::nullopt);
}

} // namespace app
