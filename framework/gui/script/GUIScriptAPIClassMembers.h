#pragma once
// The members scripts reach on the control objects themselves (obj:Method(...), obj.Property), beside
// the "GUI" table's operations. Registers the control classes, each after its base, with the enums
// their properties answer in.

namespace Platform::Lua
{
class LuaBinder;
} // namespace Platform::Lua

namespace CorvaFramework
{

class GUIScriptAPIClassMembers
{
public:
    static void BindClasses(Platform::Lua::LuaBinder& binder);
};

} // namespace CorvaFramework
