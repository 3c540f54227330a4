#pragma once

#include <memory>
#include <variant>

#include "framework/loading/LoadingTask.h"
#include "platform/engine/AsyncOperation.h"

namespace CorvaFramework
{

// Waits for an engine wait (game seconds or an asynchronous operation; nothing: one frame); one step.
class LoadingYieldTask : public LoadingRoutineTask
{
public:
    using Yield = std::variant<std::monostate, Platform::WaitForSeconds,
                               std::shared_ptr<Platform::Engine::AsyncOperation>>;

    void Set(Yield yield);

    void OnReset() override;

    Yield m_Yield;

private:
    Platform::Routine Run(uint64_t generation) override;
};

} // namespace CorvaFramework
