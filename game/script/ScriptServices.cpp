#include "game/script/ScriptServices.h"

#include "framework/lua/LuaModule.h"
#include "game/script/GameScriptAPI.h"
#include "game/script/LogicDataScriptAPI.h"

namespace CorvaGame
{

void RegisterScriptServices()
{
    // The binders outlive the class-wide state, so the tables are added once for every later state.
    static const bool bound = []
    {
        CorvaFramework::LuaModule::AddBinder(&GameScriptAPI::Bind);
        CorvaFramework::LuaModule::AddBinder(&LogicDataScriptAPI::Bind);
        return true;
    }();
    (void)bound;
}

} // namespace CorvaGame
