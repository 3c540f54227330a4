/*
 * Keeps a role's 32-bit and 64-bit attributes in two stores and hands their changes to subscribers
 * looked up by attribute. Writes go through the two Set overloads, which register this element's
 * handler for the attribute before storing the value. The store reports back to that handler,
 * which adds the host's id and invokes the matching subscribers. Server messages about a role
 * appearing are unpacked into the same Set calls, so they get the same adjustments as single
 * writes.
 */
#include "game/role/core/RoleAttribute.h"

#include "framework/log/CDebug.h"
#include "game/role/core/Role.h"
#include "game/role/base/RoleDefine.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/base/RoleUtility.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{
namespace
{

constexpr int kNoticePoolCount = 100;

} // namespace

RoleAttribute::RoleAttribute() : m_Attributes(kNoticePoolCount), m_AttributeExts(kNoticePoolCount) {}

void RoleAttribute::Set(role_attr att, int32_t value)
{
    if (att == role_attr::role_move_speed)
    {
        // Without a host or its pathfinding only this step is skipped; the raw number is still
        // stored below, while pathfinding gets the converted speed.
        if (RolePathfinding* pathfinding = Host() != nullptr ? Host()->Pathfinding() : nullptr)
        {
            pathfinding->SetMoveSpeed(RoleUtility::CalculateMoveSpeed(value));
        }
    }
    // The store and its subscribers get the shifted number, so a value read back from here must
    // not be passed to Set again: the offset would be added twice.
    if (att == role_attr::role_sn)
    {
        // Wraps as the server's 32-bit arithmetic does, whatever the number sent.
        value = static_cast<int32_t>(static_cast<uint32_t>(value) +
                                     static_cast<uint32_t>(RoleDefine::GAME_ID_VAL));
    }
    // Removing the handler before adding it keeps a single registration however often the
    // attribute is written, so one change is not passed on several times.
    m_Attributes.UnRegister(att, this, &RoleAttribute::OnDataChanged);
    m_Attributes.Register(att, this, &RoleAttribute::OnDataChanged);
    // The level is kept for the player's own role only; for others, or with no host, it is neither
    // stored nor reported.
    if (att == role_attr::role_gm_level && (Host() == nullptr || !Host()->IsSelf()))
    {
        return;
    }
    const bool movementMode = att == role_attr::role_off_active_move;
    if (movementMode)
    {
        // Before the report: its subscribers read the new mode, and one that deletes the role leaves
        // nothing of this element to touch afterwards.
        m_isRole_off_active_move = value != 0;
    }
    m_Attributes.Set(att, value);
    if (movementMode)
    {
        CorvaFramework::CDebug::Log("玩家移动控制方式 Role_off_active_move : {0}", value);
    }
}

void RoleAttribute::Set(role_attr_ext att, int64_t value)
{
    m_AttributeExts.UnRegister(att, this, &RoleAttribute::OnDataExChanged);
    m_AttributeExts.Register(att, this, &RoleAttribute::OnDataExChanged);
    m_AttributeExts.Set(att, value);
}

void RoleAttribute::SetNotifyDelayed(int millisecond)
{
    m_Attributes.SetDelayed(millisecond);
    m_AttributeExts.SetDelayed(millisecond);
}

// Gives 0 when there is no host, and subscribers then receive 0 as the role id.
uint64_t RoleAttribute::HostID() const
{
    return Host() != nullptr ? Host()->ID() : 0;
}

void RoleAttribute::OnDataChanged(role_attr att, int32_t oldValue, int32_t newValue)
{
    if (Notify* set = Find(m_ChangeNotify, att); set != nullptr && !set->Empty())
    {
        set->Invoke(att, HostID(), oldValue, newValue);
    }
}

void RoleAttribute::OnDataExChanged(role_attr_ext att, int64_t oldValue, int64_t newValue)
{
    if (ExtNotify* set = Find(m_ChangeExNotify, att); set != nullptr && !set->Empty())
    {
        set->Invoke(att, HostID(), oldValue, newValue);
    }
}

void RoleAttribute::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& p)
{
    // In this order: subscribers of later attributes see the earlier ones stored.
    const std::pair<role_attr, int64_t> values[] = {
        {role_attr::role_shape, p.shape},
        {role_attr::role_sn, p.sn},
        {role_attr::role_move_speed, p.move_speed},
        {role_attr::role_job, p.job},
        {role_attr::role_level, p.level},
        {role_attr::role_hp, p.hp},
        {role_attr::role_max_hp, p.max_hp},
        {role_attr::role_mp, p.mp},
        {role_attr::role_max_mp, p.max_mp},
        {role_attr::role_is_stealth, p.ghost},
        {role_attr::role_has_team, p.has_team},
        {role_attr::role_pk, p.pk},
        {role_attr::role_give_switch, p.give_switch},
        {role_attr::role_query_switch, p.query_switch},
        {role_attr::role_trade_switch, p.trade_switch},
        {role_attr::role_friend_switch, p.friend_switch},
        {role_attr::role_team_switch, p.team_switch},
        {role_attr::role_msg_switch, p.msg_switch},
        {role_attr::role_athletics_switch, p.athletics_switch},
        {role_attr::role_stall, p.stall},
    };
    // The cast turns 4294967295 into -1, for example, and a subscriber that needs the unsigned
    // number has to cast it back.
    for (const auto& [att, value] : values)
    {
        // Unsigned 32-bit fields keep their bits, as the attribute's 32-bit store does.
        Set(att, static_cast<int32_t>(value));
    }
}

void RoleAttribute::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol)
{
    Set(role_attr::role_is_stealth, protocol.ghost);
    Set(role_attr::role_pk, protocol.pk);
    // Sent last, so whoever handles it finds the new stealth and pk values already written.
    SendInternalMessage(eRoleEleInternalMessage::RoleVisible, "");
}

// Drops subscriptions along with values, so anyone still interested must subscribe again
// afterwards.
void RoleAttribute::OnClear()
{
    m_Attributes.Clear();
    m_AttributeExts.Clear();
    m_ChangeNotify.clear();
    m_ChangeExNotify.clear();
    m_isRole_off_active_move = false;
}

// The cast is unchecked: source must really be a RoleAttribute. Subscribers and the movement mode
// flag stay this element's own.
void RoleAttribute::Copy(const RoleElement& source)
{
    const auto& other = static_cast<const RoleAttribute&>(source);
    m_Attributes.Copy(other.m_Attributes);
    m_AttributeExts.Copy(other.m_AttributeExts);
}

} // namespace CorvaGame
