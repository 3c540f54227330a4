#pragma once
// The fight roles: one role of type Actor per fighter, registered under the fighter id, dressed and placed
// from the fighter's record; which fighter is the own player and which fight role was clicked last; the
// effect tables of pets and guards to re-apply to their fight roles. Main thread.

#include <cstdint>
#include <map>

#include "framework/base/Singleton.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaFramework
{
class BaseMessage;
} // namespace CorvaFramework

namespace CorvaGame
{

class Role;

class BattleManager : public CorvaFramework::Singleton<BattleManager>
{
public:
    // The model of a fighter whose shape has no avatar model.
    static constexpr int DefaultModelId = 5101;

    ~BattleManager();

    // Listens to role clicks (again on a repeated call, never twice).
    void OnInitialization();
    void OnRelease();

    // The fight role of a fighter; the weapon is the equipment model id already.
    void PushRole(const NetworkProtocol::FIGHTER_INFO& info, uint16_t weaponModelId);
    Role* GetRoleByBattleID(uint32_t fighterId) const;
    void DelRole(Role* role);
    void DelAllRole();
    void OnRoleClickMessage(const CorvaFramework::BaseMessage& message);

    std::map<uint64_t, std::map<int64_t, int32_t>> PetEffectCache;
    std::map<uint64_t, std::map<int64_t, int32_t>> GuardQualityEffectCache;
    uint64_t PlayerSelfId = 0;
    uint64_t RoleSelectedId = 0;

private:
    bool m_Listening = false;
};

} // namespace CorvaGame
