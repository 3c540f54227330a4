#pragma once
// What the role elements ask of the role manager. The manager installs itself here when it is made and
// removes itself when it goes; until then no role is registered, the own id is 0 and every role type
// is shown.

#include "game/role/base/RoleTypes.h"

#include <cstdint>
#include <string>

namespace CorvaGame
{

class Role;

class IRoleRegistry
{
public:
    virtual ~IRoleRegistry() = default;

    // The live registered role with that GUID, the own role included; null when there is none.
    virtual Role* FindRole(uint64_t guid) const = 0;
    // The own role's GUID; 0 while there is no own role.
    virtual uint64_t SelfID() const = 0;
    // The visibility switch the shown-player pass keeps for a role type.
    virtual bool IsRoleTypeVisible(eRoleType type) const = 0;
    // The own role's nickname changed (to the script events).
    virtual void OnSelfNameChange(const std::string& newName, const std::string& oldName) = 0;

    // The installed registry, or null. Class-wide; reset with the class-wide state.
    static IRoleRegistry* Current();
    static void Install(IRoleRegistry* registry);
    // Removes `registry` when it is the one installed.
    static void Uninstall(const IRoleRegistry* registry);

    // The answers above through the installed registry, or the answers without one.
    static Role* Find(uint64_t guid);
    static uint64_t CurrentSelfID();
    static bool TypeVisible(eRoleType type);
};

} // namespace CorvaGame
