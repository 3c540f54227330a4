/*
 * Keeps one class-wide pointer to the role manager and answers role lookups through it. The
 * pointer is not owned, so an installed registry has to be uninstalled before it is destroyed, or
 * the next lookup follows a dangling pointer.
 */
#include "game/role/base/IRoleRegistry.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{
namespace
{

struct InstalledRegistry
{
    IRoleRegistry* registry = nullptr;
};

InstalledRegistry& Installed()
{
    return CorvaFramework::ClassStatic<InstalledRegistry>();
}

} // namespace

IRoleRegistry* IRoleRegistry::Current()
{
    return Installed().registry;
}

void IRoleRegistry::Install(IRoleRegistry* registry)
{
    Installed().registry = registry;
}

void IRoleRegistry::Uninstall(const IRoleRegistry* registry)
{
    // A late call from a registry that another has already replaced leaves the newer one
    // installed.
    if (Installed().registry == registry)
    {
        Installed().registry = nullptr;
    }
}

Role* IRoleRegistry::Find(uint64_t guid)
{
    const IRoleRegistry* registry = Current();
    return registry != nullptr ? registry->FindRole(guid) : nullptr;
}

uint64_t IRoleRegistry::CurrentSelfID()
{
    const IRoleRegistry* registry = Current();
    return registry != nullptr ? registry->SelfID() : 0;
}

bool IRoleRegistry::TypeVisible(eRoleType type)
{
    const IRoleRegistry* registry = Current();
    return registry == nullptr || registry->IsRoleTypeVisible(type);
}

} // namespace CorvaGame
