#include "tables/engine/SettingLookups.h"

#include "framework/kernel/FrameworkText.h"
#include "framework/net/NetHooks.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

namespace CorvaTables
{

void InstallSettingLookups()
{
    CorvaFramework::FrameworkText::SetLookup(
        [](int32_t id) -> std::optional<std::string>
        {
            if (const auto row = FrameworkLangDataPool::Instance().Get(id))
                return row->Text;
            return std::nullopt;
        });
    CorvaFramework::NetHooks::Current().GlobalValue = [](const std::string& key) -> std::optional<std::string>
    {
        if (const auto row = GameGlobalConfigDataPool::Instance().Get(key))
            return row->Value;
        return std::nullopt;
    };
}

} // namespace CorvaTables
