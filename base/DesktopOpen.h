#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace base {

// What became of one address handed to the desktop, as far as is known yet. xdg-open ends at
// once in a desktop session, but without one it may run the browser itself until it is closed.
class DesktopOpening {
public:
    enum class Outcome {
        Running, // xdg-open has not ended yet
        Opened,  // xdg-open ended with success
        Failed,  // xdg-open could not be started, or ended with a failure (no browser, say)
    };

    explicit DesktopOpening(Outcome outcome) : m_outcome(outcome) {}
    Outcome Now() const { return m_outcome.load(); }
    void Set(Outcome outcome) { m_outcome.store(outcome); }

private:
    std::atomic<Outcome> m_outcome;
};

// Hands an address (web or file:///) to the desktop's open action: `xdg-open` found on PATH,
// started with an argument vector, never through a shell, and without the program's
// QUILLMARK_* settings in its environment, so the browser it starts never sees the secrets.
// Returns at once; the child is reaped on a thread of its own, which fills in the outcome, so the
// caller never waits for the browser.
std::shared_ptr<const DesktopOpening> DesktopOpen(const std::string& address);

} // namespace base
