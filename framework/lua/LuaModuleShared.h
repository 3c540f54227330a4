#pragma once
// What the script module's source files share: the installed binders and window answer, the script
// name forms, and the completion that counts a preload into the module. Private to framework/lua.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"

namespace CorvaFramework::LuaModuleShared
{

struct Hooks
{
    std::vector<LuaModule::Binder> binders;
    LuaModule::WindowVisibility windows;
    LuaModule::WindowRegistered registered;
};

inline Hooks& TheHooks()
{
    static Hooks* hooks = []
    {
        static Hooks h;
        ClassState::Register(
            []
            {
                h.windows = nullptr;
                h.registered = nullptr;
            });
        return &h;
    }();
    return *hooks;
}

inline std::string WithLua(std::string name)
{
    if (!name.ends_with(".lua"))
    {
        name += ".lua";
    }
    return name;
}

inline std::string WithoutLua(std::string name)
{
    if (name.ends_with(".lua"))
    {
        name.resize(name.size() - 4);
    }
    return name;
}

// A completion that counts into the module's preload count, while the module lives.
inline OnScriptLoadCall CountedLoad(std::weak_ptr<LuaModule*> alive)
{
    return [alive](const std::string& script, const std::string& error)
    {
        if (auto self = alive.lock())
        {
            (*self)->OnLoadDataCall(script, error);
        }
    };
}

} // namespace CorvaFramework::LuaModuleShared
