// The own role's lasting bonuses that the server keeps as attribute counters (double experience, stored
// health and mana) listed as buffs, kept in step with their attributes; and the level-up effect.

#include "game/role/core/RoleManager.h"

#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"

namespace CorvaGame
{

namespace
{

using role_attr = RoleAttribute::role_attr;

// The ids under which the three counters are listed in the role's buff data; setting and removing
// must use the same one.
constexpr uint16_t DoubleExpBuff = 4;
constexpr uint16_t HpStoreBuff = 8;
constexpr uint16_t MpStoreBuff = 9;

} // namespace

// Acts on the own role's notice alone. The buffs are first filled from the attributes' present
// values, since the callbacks registered afterwards report later changes only.
void RoleManager::OnRecv_PlayerAppearNtf(uint64_t guid)
{
    Role* self = m_PlayerSelf;
    RoleAttribute* attribute = self != nullptr && self->ID() == guid ? self->Attribute() : nullptr;
    if (attribute == nullptr)
    {
        return;
    }
    SetSelfDoubleTimeBuffData();
    // The zeros are placeholders: the handler ignores both numbers and reads the attribute itself.
    OnRoleAttributeChange(role_attr::role_hp_store, guid, 0, 0);
    OnRoleAttributeChange(role_attr::role_mp_store, guid, 0, 0);
    // Taken off first, so that a repeated notice never doubles them.
    attribute->UnRegisterNotify(role_attr::role_double_exp_use, this,
                                &RoleManager::OnRoleSelfDoubleTimeChange);
    attribute->RegisterNotify(role_attr::role_double_exp_use, this, &RoleManager::OnRoleSelfDoubleTimeChange);
    // The notification form, not the GM message's.
    void (RoleManager::*const onChange)(role_attr, uint64_t, int32_t, int32_t) =
        &RoleManager::OnRoleAttributeChange;
    // The level is watched but was not passed to the handler above, so appearing does not play the
    // level-up effect.
    for (role_attr attr : {role_attr::role_hp_store, role_attr::role_mp_store, role_attr::role_level})
    {
        attribute->UnRegisterNotify(attr, this, onChange);
        attribute->RegisterNotify(attr, this, onChange);
    }
}

// Lists the attribute as a buff while it is above zero and takes the buff off otherwise. A stored
// health of 5000 becomes buff 8 with param 5000; at 0 buff 8 is removed. The value travels in
// param, and start_time stays 0.
void RoleManager::SetSelfBuffFromAttribute(role_attr attr, uint16_t buffId)
{
    Role* self = m_PlayerSelf;
    if (self == nullptr || self->Attribute() == nullptr || self->Data() == nullptr)
    {
        return;
    }
    const int32_t value = self->Attribute()->Get(attr);
    auto& buffs = self->Data()->BuffData();
    if (value > 0)
    {
        buff_info entry;
        entry.id = buffId;
        entry.start_time = 0;
        entry.param = value;
        entry.host = self->ID();
        buffs.Set(buffId, entry);
    }
    else
    {
        buffs.Remove(buffId);
    }
    // Sent after the buff data is written, so listeners read the new state; it goes out for a
    // removal too.
    RoleOutbox::ToBus(GM::NormalBuffUpdata);
}

void RoleManager::SetSelfDoubleTimeBuffData()
{
    SetSelfBuffFromAttribute(role_attr::role_double_exp_use, DoubleExpBuff);
}

// Serves both as notification callback and as the first fill from OnRecv_PlayerAppearNtf. The guid
// must be the own role's, because the buffs are written to m_PlayerSelf whatever role the notice
// named.
void RoleManager::OnRoleAttributeChange(role_attr attr, uint64_t guid, int32_t, int32_t)
{
    Role* self = m_PlayerSelf;
    if (self == nullptr || guid != m_PlayerSelfID || self->Attribute() == nullptr)
    {
        return;
    }
    switch (attr)
    {
    case role_attr::role_level:
        if (RoleModel* model = self->Model())
        {
            model->ShowLevelUpEffect();
        }
        break;
    case role_attr::role_hp_store:
        SetSelfBuffFromAttribute(attr, HpStoreBuff);
        break;
    case role_attr::role_mp_store:
        SetSelfBuffFromAttribute(attr, MpStoreBuff);
        break;
    default:
        break;
    }
}

// No argument is needed: the refresh reads the own role's attribute again and does its own null
// checks.
void RoleManager::OnRoleSelfDoubleTimeChange(role_attr, uint64_t, int32_t, int32_t)
{
    SetSelfDoubleTimeBuffData();
}

} // namespace CorvaGame
