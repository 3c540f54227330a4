#pragma once

#include <string>

#include "framework/loading/LoadingTask.h"
#include "framework/message/MessageParams.h"

namespace CorvaFramework
{

// Opens a window, or loads it hidden; one step (none for an empty name), finished one frame later.
class LoadingUIPreOperationTask : public LoadingRoutineTask
{
public:
    void Set(const std::string& wndName, Boxed par);
    void Set(const std::string& wndName, bool isVisable, Boxed par, bool isTop);

    void OnExcute() override;
    void OnReset() override;

    std::string m_Wnd;
    Boxed m_Parameter;
    bool m_IsTop = false;
    bool m_IsVisable = true;

private:
    Platform::Routine Run(uint64_t generation) override;
};

} // namespace CorvaFramework
