// What the skill manager's files share.

#include "game/growth/SkillSupport.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/item/ItemDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "tables/world.h"

namespace CorvaGame
{

using role_attr = Logic_define::role_attr;
using role_attr_ext = Logic_define::role_attr_ext;
using container_type = Logic_define::container_type;

namespace SkillSupport
{

namespace
{

// The one gate to the own role: a missing manager, a role that is not live and a role without
// attributes all come out as null. Callers can therefore use Attribute() without testing it again.
const Role* Self()
{
    const RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    return RoleManager::IsLive(self) && self->Attribute() != nullptr ? self : nullptr;
}

// A missing role and an attribute of 0 look the same here; SelfAttrEx keeps them apart.
int32_t SelfAttr(role_attr attr)
{
    const Role* self = Self();
    return self != nullptr ? self->Attribute()->Get(attr) : 0;
}

std::optional<int64_t> SelfAttrEx(role_attr_ext attr)
{
    const Role* self = Self();
    return self != nullptr ? std::optional<int64_t>(self->Attribute()->Get(attr)) : std::nullopt;
}

} // namespace

int32_t SelfLevel()
{
    return SelfAttr(role_attr::role_level);
}

// UpdateFactionSkillRedPoint reads 0 as having no guild, which also covers the time before the
// role exists.
int32_t SelfGuildId()
{
    return SelfAttr(role_attr::role_has_guild_id);
}

std::optional<int64_t> SelfExp()
{
    return SelfAttrEx(role_attr_ext::role_exp);
}

std::optional<int64_t> SelfBindGold()
{
    return SelfAttrEx(role_attr_ext::role_bind_gold);
}

bool BagHolds(uint16_t itemId)
{
    return ItemDataManager::Instance()
               .GetItemGuidInBagById(itemId, container_type::container_type_bag)
               .size() > 1;
}

int32_t BagAmount(uint16_t itemId)
{
    return ItemDataManager::Instance().GetItemAmountByItemId(itemId, container_type::container_type_bag);
}

std::shared_ptr<const function_open> PracticeFunctionRow()
{
    const function_openDataPool& pool = function_openDataPool::Instance();
    for (const uint16_t id : pool.GetAllKeys())
    {
        const auto row = pool.Get(id);
        // The name must match exactly. If the table's row were renamed, this would return null and
        // UpdatePracticeSkillRedPointState would give 0 for every skill. Each call scans the table
        // anew, once per practice skill during a refresh.
        if (row && row->Name == "修炼技能")
        {
            return row;
        }
    }
    return nullptr;
}

} // namespace SkillSupport

} // namespace CorvaGame
