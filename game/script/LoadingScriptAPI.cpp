// The loading batch (with the table pools scripts hold), the profiler values and the display width, as
// "CL" hands them to scripts.

#include "game/script/GameScriptAPI.h"
#include "game/script/LoadingScriptAPI.h"

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"

#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/loading/LoadingModule.h"
#include "framework/lua/LuaModule.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "platform/lua/LuaState.h"

#include <stdexcept>

namespace CorvaGame
{

using CorvaFramework::LoadingModule;

// Forwards one key to the loading module; like the other Add functions here it keeps nothing
// itself.
void GameScriptAPI::AddLoadingRes(int32_t key)
{
    LoadingModule::Instance().AddLoadingRes(key);
}

namespace
{

// Walks the registries in a fixed order, database, framework settings, then game settings, and
// returns the first pool whose class name matches exactly, case included. If two registries held
// the same class name, the earlier one would win. Null entries are skipped, and the search is
// linear, so each lookup costs a pass over the pools.
CorvaFramework::IDataPool* PoolNamed(const std::string& name)
{
    for (auto* pools :
         {&DBDataPoolsInfo::GetDataPools(), &CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools(),
          &GameSettingDataPoolsInfo::GetDataPools()})
    {
        for (CorvaFramework::IDataPool* pool : *pools)
        {
            if (pool != nullptr && pool->ClassName() == name)
            {
                return pool;
            }
        }
    }
    return nullptr;
}

} // namespace

// The pool found here only proves that the name exists; the handle gets the name, not the pointer.
// A handle that was valid when handed out can therefore still answer null from Pool() later.
std::shared_ptr<ScriptDataPool> ScriptDataPool::Find(const std::string& name)
{
    return PoolNamed(name) != nullptr ? std::make_shared<ScriptDataPool>(name) : nullptr;
}

CorvaFramework::IDataPool* ScriptDataPool::Pool() const
{
    return PoolNamed(m_Name);
}

void LoadingScriptAPI::AddLoadingConfig(const std::shared_ptr<ScriptDataPool>& pool)
{
    // The name is resolved at the moment of the call, so a nil handle and a handle whose pool is
    // gone both end in the same null test.
    if (CorvaFramework::IDataPool* found = pool != nullptr ? pool->Pool() : nullptr)
    {
        LoadingModule::Instance().AddLoadingConfig(found);
    }
}

void GameScriptAPI::AddLoadingUICreate(const std::string& wndName, const Platform::Lua::ScriptValue& par)
{
    LoadingModule::Instance().AddLoadingUICreate(wndName, par.value);
}

void GameScriptAPI::AddLoadingUICreateEx(const std::string& wndName, bool isVisable,
                                         const Platform::Lua::ScriptValue& par, bool isTop)
{
    LoadingModule::Instance().AddLoadingUICreateEx(wndName, isVisable, par.value, isTop);
}

void GameScriptAPI::AddLoadingPreInstantiateGo(int32_t resKey)
{
    LoadingModule::Instance().AddLoadingPreInstantiateGo(resKey);
}

void GameScriptAPI::AddLoadingPreInstantiateAnimationClip(int32_t resKey)
{
    LoadingModule::Instance().AddLoadingPreInstantiateAnimationClip(resKey);
}

int32_t GameScriptAPI::GetNowFPS()
{
    return CorvaFramework::ProfilerModule::Instance().NowFPS();
}

int64_t GameScriptAPI::GetTotalGCMemory()
{
    const CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script();
    const Platform::Lua::LuaState* state = script != nullptr ? script->GetMainState() : nullptr;
    // The count is widened to 64 bits before the multiplication: 2,097,152 KB times 1024 is
    // 2,147,483,648 bytes, one more than a 32-bit signed integer holds. Without a script module or
    // main state the answer is 0.
    return state != nullptr ? int64_t{state->MemoryKilobytes()} * 1024 : 0;
}

std::string GameScriptAPI::GetStringByLength(const std::optional<std::string>& str, int32_t len)
{
    // A nil text is refused with an exception before the optional is dereferenced; an empty text
    // is valid and goes on to the utility.
    if (!str)
    {
        throw std::invalid_argument("GetStringByLength: the text is nil");
    }
    return GameGeneralScriptUtility::GetStringByLength(*str, len);
}

} // namespace CorvaGame
