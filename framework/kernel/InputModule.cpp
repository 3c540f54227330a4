/*
 * Polls the escape key on each update and passes a press to quitEvent, which initialisation points
 * at OnApplicationQuit. Being public, quitEvent can be replaced or emptied by other code.
 */
#include "framework/kernel/InputModule.h"

#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Input.h"

namespace CorvaFramework
{

namespace
{
constexpr const char* kQuitQuestionWindow = "MessageBoxUIOpposite";
}

InputModule* Modules::Input()
{
    return Modules::CallCondition<InputModule>(ModuleType::InputModule);
}

bool InputModule::OnInitialization()
{
    CDebug::Log("InputModule OnInitialization");
    // Captures this, so a copy of the handler must not be called after the module is destroyed.
    quitEvent = [this] { OnApplicationQuit(); };
    return true;
}

void InputModule::OnUpdate()
{
    if (Platform::Engine::Input::GetKeyDown(Platform::Engine::KeyCode::Escape) && quitEvent)
    {
        quitEvent();
    }
}

void InputModule::OnApplicationQuit()
{
    IChannelSDK& channel = AppServices::ChannelSDK();
    // A non-zero channel platform handles the exit itself, so the game's own question is not shown
    // as well.
    if (channel.ChannelPlatform() != 0)
    {
        channel.RequestExit();
        return;
    }
    IGUIWindows& windows = AppServices::GUIWindows();
    if (windows.IsWndVisible(kQuitQuestionWindow))
    {
        // A second press while the question is visible withdraws it.
        windows.CloseWnd(kQuitQuestionWindow);
        return;
    }
    AppServices::Script().CallFunction("GUIDriver.OnApplicationQuit", {"您确定退出吗？"});
}

} // namespace CorvaFramework
