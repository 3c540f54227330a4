#pragma once
// Base of the feature managers: one lazy instance per class, with a companion script whose functions
// are called by dotted name ("QuestLogic.OnClear"). Main thread.

#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/app/IBaseDataManager.h"

namespace CorvaGame
{

template <class T> class BaseDataManager : public CorvaFramework::Singleton<T>, public IBaseDataManager
{
public:
    const std::string& LogicScript() const override { return m_LogicScript; }
    void SetLogicScript(const std::string& script) override { m_LogicScript = script; }
    void Initialization() override {}

    void CallFunction(const std::string& name) override
    {
        if (CorvaFramework::LuaModule* lua = ScriptFor(name))
        {
            lua->CallFunction(m_ExcuteFun);
        }
    }
    void CallFunctionForParameter(const std::string& name,
                                  const std::vector<CorvaFramework::Boxed>& pars) override
    {
        if (CorvaFramework::LuaModule* lua = ScriptFor(name))
        {
            lua->CallFunction(m_ExcuteFun, &pars);
        }
    }
    // R's empty value when LogicScript is empty (the empty text, false, ...).
    template <class R>
    R CallFunctionAndReturn(const std::string& name, const std::vector<CorvaFramework::Boxed>& pars)
    {
        if (CorvaFramework::LuaModule* lua = ScriptFor(name))
        {
            return lua->CallFunctionAndReturn<R>(m_ExcuteFun, &pars);
        }
        return R{};
    }

protected:
    BaseDataManager() { m_ExcuteFun.reserve(128); }

private:
    // Builds the dotted name in the reused buffer; none when the call is skipped.
    CorvaFramework::LuaModule* ScriptFor(const std::string& name)
    {
        if (m_LogicScript.empty())
        {
            return nullptr;
        }
        m_ExcuteFun.clear();
        m_ExcuteFun.append(m_LogicScript).append(".").append(name);
        return CorvaFramework::Modules::Script();
    }

    std::string m_LogicScript;
    std::string m_ExcuteFun;
};

} // namespace CorvaGame
