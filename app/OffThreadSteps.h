#pragma once

#include "base/BlockingStep.h"

namespace app {

// For its lifetime, every blocking step of the logic (requests, waits) runs on a worker thread
// while the window's event loop turns, so the window repaints and takes clicks; the step's caller
// waits for its end and gets what it raised. A step started on any other thread (one step
// inside another) runs where it is.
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
