#include "base/BlockingStep.h"

namespace base {

namespace {

BlockingStepRunner& CurrentRunner()
{
    static BlockingStepRunner current;
    return current;
}

} // namespace

void RunBlockingStep(const std::function<void()>& step)
{
    if (CurrentRunner())
        CurrentRunner()(step);
    else
        step();
}

BlockingStepRunner SetBlockingStepRunner(BlockingStepRunner runner)
{
    BlockingStepRunner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return previous;
}

} // namespace base
