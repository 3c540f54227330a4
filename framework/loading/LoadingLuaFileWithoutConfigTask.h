#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Loads the addition scripts that no load list names; no step.
class LoadingLuaFileWithoutConfigTask : public LoadingTask
{
public:
    void OnExcute() override;
    void OnReset() override {}
};

} // namespace CorvaFramework
