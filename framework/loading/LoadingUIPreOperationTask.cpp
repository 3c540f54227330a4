/*
 * Prepares a window by name from a routine: a window that already exists is left alone, otherwise
 * it is opened, or its script is loaded and then hidden. The step is reported straight after this
 * work, and the next task starts a frame later.
 */
#include "framework/loading/LoadingUIPreOperationTask.h"

#include "framework/loading/LoadingServices.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

// Leaves m_IsVisable and m_IsTop untouched, so a freshly reset task opens the window, not on top.
void LoadingUIPreOperationTask::Set(const std::string& wndName, Boxed par)
{
    m_Wnd = wndName;
    m_Parameter = std::move(par);
    TotalCount = 1;
}

void LoadingUIPreOperationTask::Set(const std::string& wndName, bool isVisable, Boxed par, bool isTop)
{
    Set(wndName, std::move(par));
    m_IsVisable = isVisable;
    m_IsTop = isTop;
}

void LoadingUIPreOperationTask::OnExcute()
{
    CDebug::Log("LoadingUIPreOperationTask ,OnExcute : " + m_Wnd);
    LoadingRoutineTask::OnExcute();
}

Platform::Routine LoadingUIPreOperationTask::Run(uint64_t generation)
{
    if (!m_Wnd.empty())
    {
        LoadingServices& services = LoadingServices::Current();
        if (services.HasWindow(m_Wnd))
        {
            CDebug::Log("LoadingUIPreOperationTask panel != null   : " + m_Wnd);
        }
        else
        {
            CDebug::Log("LoadingUIPreOperationTask panel == null   : " + m_Wnd);
            if (m_IsVisable)
            {
                CDebug::Log("LoadingUIPreOperationTask OpenWnd   : " + m_Wnd);
                services.OpenWnd(m_Wnd, m_Parameter, m_IsTop);
            }
            else
            {
                services.LoadWndScript(m_Wnd, m_Parameter);
                services.HideWnd(m_Wnd);
                CDebug::Log("LoadingUIPreOperationTask close wnd    : " + m_Wnd);
            }
        }
        if (!IsCurrent(generation))
        {
            co_return; // a window script ended the load
        }
        Step();
    }
    // Cleared before the wait, so the task no longer counts as running during the frame in which
    // it has still to call NextTask.
    IsRunning = false;
    co_await Platform::NextFrame{};
    if (IsCurrent(generation))
    {
        NextTask();
    }
}

void LoadingUIPreOperationTask::OnReset()
{
    m_Wnd.clear();
    m_Parameter = Boxed();
    m_IsTop = false;
    m_IsVisable = true;
}

} // namespace CorvaFramework
