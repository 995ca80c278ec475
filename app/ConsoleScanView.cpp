#include "app/ConsoleScanView.h"

#include <unistd.h>

#include "base/Format.h"
#include "base/Translation.h"

namespace app {

namespace {

constexpr const char* SignInElsewhereMessage =
    "Quillmark does not sign in from the command line: start Quillmark's window once and sign in there.";

// The boxes' texts are made for a window: CR LF becomes a plain line end.
std::string PlainLines(std::string text)
{
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.erase(at, 1);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

ConsoleScanView::ConsoleScanView(Inputs inputs, std::FILE* errors)
    : m_inputs(std::move(inputs)), m_errors(errors), m_terminal(isatty(fileno(errors)) == 1)
{
}

ConsoleScanView::~ConsoleScanView()
{
    HideProgress();
}

void ConsoleScanView::WriteLine(const std::string& text)
{
    if (m_lineShown) {
        std::fputs("\r\033[K", m_errors);
        m_lineShown = false;
    }
    std::fprintf(m_errors, "%s\n", text.c_str());
    std::fflush(m_errors);
}

void ConsoleScanView::Redraw()
{
    std::string line = m_status;
    if (!m_progress.empty())
        line += "  [" + m_progress + "]";
    std::fprintf(m_errors, "\r\033[K%s", line.c_str());
    std::fflush(m_errors);
    m_lineShown = true;
}

void ConsoleScanView::ShowStatus(const std::string& text)
{
    const std::string line = PlainLines(text);
    if (m_inputs.Quiet || line == m_status)
        return;
    m_status = line;
    if (m_terminal)
        Redraw();
    else
        WriteLine(line);
}

void ConsoleScanView::ShowPoolSummary(const scan::PoolSummary& summary)
{
    // Without a linked group no pool was read: nothing to say.
    if (summary.Ready.empty())
        return;
    size_t ready = 0;
    for (const scan::ReadyGroup& group : summary.Ready)
        ready += group.Photos.size();
    m_readyToPost = ready;
}

void ConsoleScanView::SayWhatIsReady()
{
    if (m_readyToPost)
        WriteLine(base::FillIn(base::_n("%s photo ready to post", "%s photos ready to post", *m_readyToPost),
                               {std::to_string(*m_readyToPost)}));
}

void ConsoleScanView::ShowProgress(int, int, const std::string& text)
{
    // Off a terminal the status lines say as much, a line per photo.
    m_progress = text;
    if (m_terminal && !m_inputs.Quiet && !m_status.empty())
        Redraw();
}

void ConsoleScanView::HideProgress()
{
    m_progress.clear();
    // The last status stays on the terminal as a line of its own.
    if (m_lineShown) {
        std::fprintf(m_errors, "\r\033[K%s\n", m_status.c_str());
        std::fflush(m_errors);
        m_lineShown = false;
    }
}

void ConsoleScanView::ShowMessage(const std::string& text)
{
    WriteLine(PlainLines(text));
}

bool ConsoleScanView::ShowOkCancelMessage(const std::string& text)
{
    WriteLine(PlainLines(text));
    WriteLine(base::_(SignInElsewhereMessage));
    return false;
}

bool ConsoleScanView::OpenAddress(const std::string& address)
{
    // The report: opened, or not, once the run has ended.
    m_reportAddress = address;
    return true;
}

void ConsoleScanView::OpenSignInPage(const std::string&)
{
    WriteLine(base::_(SignInElsewhereMessage));
}

scan::SignInWaitEnd ConsoleScanView::WaitForSignIn(const std::function<bool()>&, std::chrono::milliseconds)
{
    return scan::SignInWaitEnd::Cancelled;
}

std::optional<std::string> ConsoleScanView::AskForSignInCode()
{
    return std::nullopt;
}

} // namespace app
