#include "game/item/ItemRules.h"

#include "framework/utility/Logic_define.h"
#include "game/item/ItemSupport.h"
#include "game/role/Role.h"
#include "tables/items.h"
#include "tables/world.h"

namespace CorvaGame::ItemRules
{

bool CheckEquipCanUse(uint16_t id)
{
    const auto row = itemDataPool::Instance().Get(id);
    const auto equip = item_equipDataPool::Instance().Get(id);
    if (row == nullptr || equip == nullptr)
    {
        return false;
    }
    if (ItemSupport::SelfAttr(static_cast<int32_t>(Logic_define::role_attr::role_level)) < row->Level)
    {
        return false;
    }
    const Role* self = ItemSupport::Self();
    const uint16_t templateId = self != nullptr ? self->TemplateID() : 1;
    switch (equip->Type)
    {
    case 2:
        if (equip->SubType == 1 || equip->SubType == 2)
        {
            const auto role = roleDataPool::Instance().GetOnce(templateId);
            return role != nullptr && role->Sex == row->Sex;
        }
        return true;
    case 1:
        return templateId == equip->Role1 || templateId == equip->Role2 || templateId == equip->Role3;
    default:
        return true;
    }
}

} // namespace CorvaGame::ItemRules
