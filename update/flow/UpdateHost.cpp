#include "update/flow/UpdateHost.h"

#include <mutex>

#include "framework/android/SystemEnvVariablesUtility.h"
#include "framework/base/ClassStatic.h"
#include "framework/config/ConfigFileManager.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/DebugMode.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "platform/engine/Application.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

namespace
{

class ModuleUpdateHost final : public IUpdateHost
{
public:
    bool CallFunction(const std::string& name, const Args& args) override
    {
        CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script();
        return script != nullptr && script->CallFunction(name, &args);
    }
    void ReRequireScript(const std::string& path, std::function<void()> done, bool needRequire) override
    {
        // A script the content does not ship is done with one line, not the failed load's lines.
        if (!CorvaFramework::DebugMode::IsOn() && !::LuaFileDataPool::Instance().Get(path))
        {
            CorvaFramework::CDebug::Log("重新加载的脚本不在脚本列表中，跳过：{0}", path);
            if (done)
            {
                done();
            }
            return;
        }
        if (CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script())
        {
            script->ReRequireScript(path, std::move(done), needRequire);
        }
        else if (done)
        {
            done();
        }
    }
    void CloseWnd(const std::string& name) override { CorvaFramework::GUIScript::CloseWnd(name); }
    void ClearResInMemory() override
    {
        if (Client::Exists())
        {
            Client::Instance().ClearResInMemory();
        }
    }
    void ReLoadGUIDataPool() override
    {
        // What GUIModule.ReLoadDataPool does: the sprite layer reads its tables again.
        if (CorvaFramework::Modules::GUI() != nullptr)
        {
            CorvaFramework::GUISpriteManager::Instance().ReLoadDataPool();
        }
    }
};

struct HostSlot
{
    std::shared_ptr<IUpdateHost> installed;
};

HostSlot& Slot()
{
    return CorvaFramework::ClassStatic<HostSlot>();
}

} // namespace

void IUpdateHost::OpenWndInTop(const std::string& name)
{
    CorvaFramework::GUIScript::OpenWndInTop(name, Platform::Runtime::Boxed());
}

void IUpdateHost::DisplaySystemMessageBox(const std::string& text, std::function<void(bool)> result)
{
    CorvaFramework::BaseSystemMessageBox::Instance().Display(text, std::move(result));
}

void IUpdateHost::Quit()
{
    Platform::Engine::Application::Quit();
}

std::string IUpdateHost::GetLocalString(const std::string& key)
{
    std::lock_guard guard(CorvaFramework::ConfigFileManager::ArchiveLock());
    return CorvaFramework::ClassStatic<LocalConfigArchive>().GetString(key);
}

void IUpdateHost::SetLocalString(const std::string& key, const std::string& value)
{
    std::lock_guard guard(CorvaFramework::ConfigFileManager::ArchiveLock());
    CorvaFramework::ClassStatic<LocalConfigArchive>().SetString(key, value);
}

void IUpdateHost::SaveSettingsAndArchives()
{
    CorvaFramework::SystemEnvVariablesUtility::Instance().Save();
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->Save();
    }
}

IUpdateHost& IUpdateHost::Current()
{
    static ModuleUpdateHost fallback;
    HostSlot& slot = Slot();
    return slot.installed ? *slot.installed : static_cast<IUpdateHost&>(fallback);
}

void IUpdateHost::Install(std::shared_ptr<IUpdateHost> host)
{
    Slot().installed = std::move(host);
}

} // namespace CorvaGame
