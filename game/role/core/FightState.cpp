/*
 * Gives role code its fight facts from state that the fight session pushes in: a fighting flag, a
 * speed, and callbacks for fighters, refreshes and session values. All of it sits in ClassStatic
 * objects, one per type, so setters and readers meet in the same instance. Readers work before a
 * session installs anything, because an empty callback yields a default instead of being called.
 * Only GetFightState takes another path, through the role manager to a role's own data.
 */
#include "game/role/core/FightState.h"

#include "framework/base/ClassStatic.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace CorvaGame
{

// Reads the role's data and not the session's flag, so the answer can differ from IsFighting. Text
// that does not parse is turned down before a role is looked up.
bool FightState::GetFightState(std::string_view guid)
{
    uint64_t id = 0;
    if (!Platform::Runtime::TryParse(guid, id))
    {
        return false;
    }
    const RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return false;
    }
    const Role* role = id == 0 ? roles->Self() : roles->GetRole(id, false);
    return role != nullptr && role->Data() != nullptr && role->Data()->IsFight();
}

// ---- the fighters --------------------------------------------------------------------------------------
FightState::FighterHandlers& FightState::FighterHandlers::Current()
{
    return CorvaFramework::ClassStatic<FighterHandlers>();
}

void FightState::SetFighterHandlers(FighterHandlers handlers)
{
    // Replaces the whole set: a callback left empty in the new set switches its feature off, even
    // if the old set had it.
    FighterHandlers::Current() = std::move(handlers);
}

std::optional<uint16_t> FightState::FighterIdOf(uint64_t guid)
{
    const FighterHandlers& handlers = FighterHandlers::Current();
    // Both tests come before the call, since calling an empty std::function throws
    // std::bad_function_call.
    return IsFighting() && handlers.FighterIdOf ? handlers.FighterIdOf(guid) : std::nullopt;
}

void FightState::CachePetEffect(uint64_t guid, const FighterEffects& table)
{
    const FighterHandlers& handlers = FighterHandlers::Current();
    if (IsFighting() && handlers.CachePetEffect)
    {
        handlers.CachePetEffect(guid, table);
    }
}

void FightState::CacheGuardQualityEffect(uint64_t guid, const FighterEffects& table)
{
    const FighterHandlers& handlers = FighterHandlers::Current();
    if (IsFighting() && handlers.CacheGuardQualityEffect)
    {
        handlers.CacheGuardQualityEffect(guid, table);
    }
}
// ---- end of the fighters -------------------------------------------------------------------------------

namespace
{

struct Refreshes
{
    std::vector<bool> values;
    std::vector<int> enemyEffectRes;
    std::function<void(bool)> refresh;
    float fightSpeed = 1.0f;
    bool fighting = false;
};

} // namespace

bool FightState::IsFighting()
{
    return CorvaFramework::ClassStatic<Refreshes>().fighting;
}

void FightState::SetFighting(bool fighting)
{
    CorvaFramework::ClassStatic<Refreshes>().fighting = fighting;
}

float FightState::FightSpeed()
{
    return CorvaFramework::ClassStatic<Refreshes>().fightSpeed;
}

void FightState::SetFightSpeed(float speed)
{
    // The finite test must come first, because std::max would hand a NaN through. So 0 is stored
    // as 0.1, 2.5 stays 2.5, and NaN or infinity become 1.
    CorvaFramework::ClassStatic<Refreshes>().fightSpeed = std::isfinite(speed) ? std::max(speed, 0.1f) : 1.0f;
}

void FightState::RefreshFightState(bool inFight)
{
    Refreshes& state = CorvaFramework::ClassStatic<Refreshes>();
    // Recorded before the handler runs and also without one, so a handler that reads Refreshed()
    // already finds this value last.
    state.values.push_back(inFight);
    if (state.refresh)
    {
        // A copy: the handler may replace itself.
        const std::function<void(bool)> handler = state.refresh;
        handler(inFight);
    }
}

void FightState::SetRefreshHandler(std::function<void(bool)> handler)
{
    CorvaFramework::ClassStatic<Refreshes>().refresh = std::move(handler);
}

const std::vector<bool>& FightState::Refreshed()
{
    return CorvaFramework::ClassStatic<Refreshes>().values;
}

std::vector<int>& FightState::EnemyEffectRes()
{
    // Callers get the shared list itself, so what they change is seen by every later reader.
    return CorvaFramework::ClassStatic<Refreshes>().enemyEffectRes;
}

// ---- the session's values for the fight view ----

namespace
{

template <class T> T ReadSessionValue(const std::function<T()>& value)
{
    // T{} is false for bool and 0 for the integers. The callback runs on each read and nothing is
    // cached here.
    return value ? value() : T{};
}

FightState::SessionValues& SessionValueHooks()
{
    return FightState::SessionValues::Current();
}

} // namespace

FightState::SessionValues& FightState::SessionValues::Current()
{
    return CorvaFramework::ClassStatic<SessionValues>();
}

void FightState::SetSessionValues(SessionValues values)
{
    SessionValueHooks() = std::move(values);
}

bool FightState::IsPerforming()
{
    return ReadSessionValue(SessionValueHooks().IsPerforming);
}

uint64_t FightState::PlayerSelfId()
{
    return ReadSessionValue(SessionValueHooks().PlayerSelfId);
}

uint8_t FightState::FightType()
{
    return ReadSessionValue(SessionValueHooks().FightType);
}

bool FightState::IsWorldBossFight()
{
    return ReadSessionValue(SessionValueHooks().IsWorldBossFight);
}

uint32_t FightState::BossFighterID()
{
    return ReadSessionValue(SessionValueHooks().BossFighterID);
}

} // namespace CorvaGame
