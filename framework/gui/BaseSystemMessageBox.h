#pragma once
// The process-wide owner of the system message box that start-up, the update flow and the network use:
// at most one box, the newest caller's answer, and the box freed six seconds (real time, whatever the
// time scale) after it was closed unless it is shown again. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "framework/base/Singleton.h"
#include "framework/gui/SystemMessageBox.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

class CoroutineUtility;

class BaseSystemMessageBox : public Singleton<BaseSystemMessageBox>
{
public:
    static constexpr float ReleaseDelaySeconds = 6.0f;

    BaseSystemMessageBox() = default;
    ~BaseSystemMessageBox();
    BaseSystemMessageBox(const BaseSystemMessageBox&) = delete;
    BaseSystemMessageBox& operator=(const BaseSystemMessageBox&) = delete;

    // Shows the text; `result` is called once: true for OK, false for NO or when a newer display
    // replaces this one.
    void Display(const std::string& text, std::function<void(bool)> result);

    // For inspection.
    SystemMessageBox* Box() const noexcept { return m_Box.get(); }
    bool IsOpen() const noexcept { return m_IsOpen; }
    bool ReleasePending() const noexcept { return _ReleaseBox.IsRunning(); }

private:
    void Init();
    void OnClick(bool answer);
    void Close();
    void StopRelease();
    Platform::Routine ReleaseBox();

    std::unique_ptr<SystemMessageBox> m_Box;
    bool m_IsOpen = false;
    std::function<void(bool)> m_Result;
    std::string m_DisplayText;
    Platform::RoutineHandle _ReleaseBox;
    Platform::Engine::ObjectRef<CoroutineUtility> m_ReleaseHost;
};

// Ships the box's built-in template and installs the network's system-box hook, which shows its texts
// in this box. Called once at start-up (again after a test resets the hooks).
void InstallSystemMessageBoxServices();

} // namespace CorvaFramework
