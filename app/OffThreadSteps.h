#pragma once
#include <functional>

#include "base/BlockingStep.h"

namespace app {

// Runs step on a worker thread while the calling thread's event loop turns, so the window
// repaints and takes clicks; returns when the step has ended and raises what it raised. A step
// started on any other thread (one step inside another) runs where it is.
void RunWhileEventsTurn(const std::function<void()>& step);

// For its lifetime, every blocking step of the logic (requests, waits) is run by
// RunWhileEventsTurn.
class OffThreadSteps {
public:
    OffThreadSteps();
    ~OffThreadSteps();
    OffThreadSteps(const OffThreadSteps&) = delete;
    OffThreadSteps& operator=(const OffThreadSteps&) = delete;

private:
    base::BlockingStepRunner m_previous;
};

} // namespace app
