#pragma once
// The game's window requests go to the window driver script "GUIDriver": once the driver is loaded and
// its Main has run, the four window notices are forwarded to its functions. Main thread.

#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/Manager.h"
#include "platform/runtime/Boxed.h"

namespace CorvaGame
{

class GUIManager : public Manager
{
public:
    static constexpr const char* GUIDriverName = "GUIDriver";

    bool MainDriveLoad() const { return m_MainDriveLoad; }
    // The driver could not be loaded; the start routine has ended without binding the notices.
    bool DriverFailed() const { return m_DriverFailed; }

    // Calls "GUIDriver.<methodName>" with the arguments.
    void CallDriver(const std::string& methodName, const std::vector<Platform::Runtime::Boxed>& parameter);

    void OnOpenWnd(const CorvaFramework::BaseMessage& msg);
    void OnCloseWnd(const CorvaFramework::BaseMessage& msg);
    void OnWndVisable(const CorvaFramework::BaseMessage& msg);
    void OnUIScriptRefresh(const CorvaFramework::BaseMessage& msg);
    // Bound to no notice.
    void OnDestroyWnd(const CorvaFramework::BaseMessage& msg);

protected:
    bool OnInitialization() override { return true; }
    Platform::Routine OnStart() override;
    void OnRelease() override;

private:
    void OnInitMainScirpt(const std::string& scriptName, const std::string& err);
    void BindNotices();

    bool m_MainDriveLoad = false;
    bool m_DriverFailed = false;
    bool m_Bound = false;
};

} // namespace CorvaGame
