#pragma once
// The framework with the GUI module (and, when scripts are given, the script module before it) created by
// name and started as the kernel starts them; a small element class with an image for window content.

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/gui/UIElement.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Image.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <functional>
#include <string>

namespace CorvaTest
{

// A box with an image; an optional hook runs in its per-frame update.
class BoxElement : public CorvaFramework::UIElement
{
public:
    std::function<void()> onUpdate;

protected:
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        std::shared_ptr<CorvaFramework::CGameObject> go =
            CorvaFramework::CGameObject::Create(Key(), nullptr, true);
        MainGo(go);
        go->AddComponent<Platform::Engine::Image>();
    }
    void OnUpdate() override
    {
        if (onUpdate)
        {
            onUpdate();
        }
    }
};

class GuiTest : public ScriptPackTest
{
protected:
    // Main.lua defines the window scripts' functions; their calls are logged in LOG.
    static constexpr const char* kMain = R"lua(LOG = {}
function Main() end
BagUI = {}
function BagUI.OnDestroy()
  table.insert(LOG, "BagUI.OnDestroy")
  if CloseBag then CloseBag() end
end
function BagUI.OnMsg() table.insert(LOG, "BagUI.OnMsg") end
)lua";
    static constexpr const char* kCenter = R"lua(MainMessageCenter = {}
function MainMessageCenter.Main() end
function MainMessageCenter.OnMessageDispatch() end
)lua";

    // Starts the framework with the GUI module, and the script module when withScripts.
    void Start(bool withScripts = false)
    {
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        if (withScripts)
        {
            // The window script's file is cached so that script messages reach it; Main defines it.
            ASSERT_EQ(Pack({{"Script/Script/Main.lua", kMain},
                            {"Script/Script/MainMessageCenter.lua", kCenter},
                            {"Script/GUIScript/Extend/BagUI.lua", "-- defined in Main"}}),
                      0);
            CorvaFramework::LuaModule::RegisterFactory();
        }
        StartFramework();
    }

    // Starts the framework with the modules registered so far, as the kernel starts it; `gui` is set.
    void StartFramework()
    {
        CorvaFramework::Framework::Instance().OnInitialization();
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                m_Started = true;
            });
        ASSERT_TRUE(RunUntil([this] { return m_Started; }, 50));
        gui = CorvaFramework::Modules::GUI();
        ASSERT_NE(gui, nullptr);
    }

    void TearDown() override
    {
        CorvaFramework::Framework::Instance().Release();
        ScriptPackTest::TearDown();
    }

    std::string LuaLog()
    {
        CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script();
        return script != nullptr
                   ? script->LoadStringAndReturn<std::string>("return table.concat(LOG, ' ')", "probe")
                         .value_or("")
                   : "";
    }

    static std::shared_ptr<CorvaFramework::GUIPanel>
    Wnd(const std::string& name, CorvaFramework::eCanvasGroup group = CorvaFramework::eCanvasGroup::Normal,
        bool autoDepth = true)
    {
        return CorvaFramework::GUIPanel::CreateWnd(name, name, 0, 0, group, autoDepth, 0, 0);
    }

    CorvaFramework::GUIModule* gui = nullptr;

private:
    bool m_Started = false;
};

} // namespace CorvaTest
