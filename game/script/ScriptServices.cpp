#include "game/script/ScriptServices.h"

#include "framework/lua/LuaModule.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/ChatHooks.h"
#include "game/script/GameBindings.h"
#include "game/script/GameScriptEnums.h"
#include "game/script/RoleActionsScriptAPI.h"
#include "game/script/TableScriptsBindings.h"
#include "game/script/TextScriptAPI.h"

namespace CorvaGame
{

void RegisterScriptServices()
{
    // The binders outlive the class-wide state, so the tables are added once for every later state.
    static const bool bound = []
    {
        CorvaFramework::LuaModule::AddBinder(&BindGameScriptEnums);
        CorvaFramework::LuaModule::AddBinder(&BindGameDescription);
        CorvaFramework::LuaModule::AddBinder(&BindTableDescription);
        return true;
    }();
    (void)bound;
    // The roles' speech notice shows its text through the scripts' bubble call.
    RoleActionsScriptAPI::InstallHooks();
    // Bubbles show emoji shortcuts as the chat writes them.
    RoleActionsScriptAPI::SetEmojiReplacer(
        [](const std::string& text)
        { return ChatDataManager::Instance().ExchangeEmoij(text).value_or(text); });
    // The chat stamps its black list with the server's clock.
    ChatHooks::Current().ServerSeconds = []
    { return static_cast<int64_t>(TextScriptAPI::GetSerTimeByNetTime()); };
}

} // namespace CorvaGame
