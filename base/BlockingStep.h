#pragma once
#include <functional>

namespace base {

// Runs a step that blocks: a request, a wait. With no runner installed it runs on the calling
// thread; the window installs one that runs it on a worker thread while its own event loop
// turns. Either way the call returns when the step has ended, and raises what the step raised.
void RunBlockingStep(const std::function<void()>& step);

using BlockingStepRunner = std::function<void(const std::function<void()>& step)>;
// Replaces the runner; an empty one runs steps on the calling thread again. Returns the previous
// one. Set it only while no step is under way.
BlockingStepRunner SetBlockingStepRunner(BlockingStepRunner runner);

} // namespace base
