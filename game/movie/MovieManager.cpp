/*
 * Runs story scripts and gives them their stage tools: particle effects, the camera's target, dye
 * plans and staged role actions. LoadMovieScript checks a name and loads the file, and its
 * callback passes the result to OnMovieScriptLoaded, which calls the script's main. CreateEffect
 * returns a key for DestroyEffect; one map holds the role guid for such a key, the other the scene
 * effect itself. A role's effect is run by its RoleActionMagic, while a scene effect may have a
 * timer that must be kept in step with the map. Clear forgets both maps without destroying the
 * effects.
 */
#include "game/movie/MovieManager.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "framework/config/PathType.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/text/LogText.h"
#include "game/app/Managers.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::CGameObject;
using CorvaFramework::ParticleCGameObject;

namespace
{

// Turns a role that is no longer live into null, so callers need a single null check before they
// use the pointer.
Role* Live(Role* role)
{
    return RoleManager::IsLive(role) ? role : nullptr;
}

// A role other than the own one.
Role* OtherRole(uint64_t guid)
{
    const RoleManager* roles = Managers::Role();
    return roles != nullptr ? Live(roles->GetRole(guid, true)) : nullptr;
}

// A script's offset as a cell, cut toward zero; what no cell number holds (NaN too) is clamped.
int32_t TruncCell(float value)
{
    // NaN is false in both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    if (value <= static_cast<float>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    // The largest int32_t becomes 2147483648 as a float, one more than the type holds, so the
    // equal value must be clamped too. Inside the bounds 2.7 gives 2 and -2.7 gives -2.
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// Both keys the resource key, no parent, kept across scene loads, unrotated, at the script's speed.
MovieManager::Effect MakeEffect(const std::string& ResKey, float Speed)
{
    MovieManager::Effect effect = ParticleCGameObject::CreateParticle(ResKey, ResKey, nullptr);
    if (effect == nullptr)
    {
        return nullptr;
    }
    effect->DontDestroyOnLoad();
    effect->Layer(MovieManager::EffectLayer);
    effect->LocalEulerAngles({0.0f, 0.0f, 0.0f});
    effect->SimulationSpeed(Speed);
    return effect;
}

// An effect destroyed with the scene objects is not destroyed again.
void DestroyOnce(const MovieManager::Effect& effect)
{
    if (effect != nullptr && !effect->IsDestroy())
    {
        effect->Destroy();
    }
}

// The model re-placed on its own logic cell, which re-aims a camera that follows it.
void ReplaceOnCell(Role& role)
{
    if (RoleModel* model = role.Model())
    {
        model->SetGrid(model->LogicPosX(), SceneTool::ChangeLogicPosZ(model->LogicPosZ(), 0));
    }
}

} // namespace

MovieManager::MovieManager() = default;

MovieManager::~MovieManager() = default;

// The accepted characters include no dot, slash or backslash, so a name cannot leave the folder or
// bring its own extension: wedding_1 passes, ../a and a.lua do not.
bool MovieManager::IsPlainScriptName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (const char c : name)
    {
        // The ranges are written out so that the result does not depend on the locale; a byte of a
        // non-ASCII character fails them all.
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
        {
            return false;
        }
    }
    return true;
}

void MovieManager::LoadMovieScript(const std::string& MovieScriptName)
{
    // The name comes from tables and the server's step; it names a file of the movie folder only.
    if (!IsPlainScriptName(MovieScriptName))
    {
        static CorvaFramework::ReceivedValueLine s_notPlain;
        s_notPlain.Error("MovieManager: the story script name \"{0}\" is not a plain name; nothing is loaded",
                         CorvaFramework::LogSafeText(MovieScriptName));
        return;
    }
    CorvaFramework::LuaFileManager::Instance().Load(
        MovieScriptName + ".lua",
        [](const std::string& luaScript, const std::string& error)
        {
            // The callback captures no manager and asks Exists first, so a load that finishes
            // after the manager is gone does nothing.
            if (MovieManager::Exists())
            {
                MovieManager::Instance().OnMovieScriptLoaded(luaScript, error);
            }
        },
        CorvaFramework::PathType::MovieScript, true);
}

void MovieManager::OnMovieScriptLoaded(const std::string& luaScript, const std::string& /*error*/)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr)
    {
        CDebug::LogError("MovieManager: no script module to run the story script {0}", luaScript);
        return;
    }
    // A script that failed to load is called all the same; the script module reports the missing main.
    lua->LoadScript(luaScript);
    // The loaded name is also the prefix of the function: for a result "a" the call is "a.main".
    // It has to follow LoadScript, which brings the function in.
    lua->CallFunction(luaScript + ".main");
}

std::string MovieManager::CreateEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX,
                                       float OffsetY, float OffsetZ, float Speed, int32_t LoopTime)
{
    // A guid of 0 asks for a scene effect. OffsetY is not passed on there, because the height
    // comes from the grid position.
    if (RoleGuid != 0)
    {
        return CreateRoleEffect(ResKey, RoleGuid, OffsetX, OffsetY, OffsetZ, Speed, LoopTime);
    }
    return CreateSceneEffect(ResKey, OffsetX, OffsetZ, Speed, LoopTime);
}

std::string MovieManager::CreateRoleEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX,
                                           float OffsetY, float OffsetZ, float Speed, int32_t LoopTime)
{
    Role* role = OtherRole(RoleGuid);
    if (role == nullptr)
    {
        CDebug::Log("异常：无法找到目标角色，无法创建特效！ResKey：" + ResKey +
                    ", RoleGuid: " + std::to_string(RoleGuid));
        return {};
    }
    // The key names the latest role's effect only: one on another role stays there, owned by that
    // role's effect element, until its time or the role ends it.
    const std::string key = RoleEffectPrefix + ResKey;
    // The effect is made only after the role is found, so the early return above leaves no stray
    // effect behind.
    Effect effect = MakeEffect(ResKey, Speed);
    if (effect == nullptr)
    {
        return {};
    }
    RoleActionMagic* magic = role->Ele<RoleActionMagic>();
    if (magic == nullptr)
    {
        // A role gets its effect element on first need; later effects on the same role reuse it.
        magic = role->AddElement<RoleActionMagic>();
    }
    const RoleModel* model = role->Model();
    magic->Execute(key, effect, LoopTime);
    // Execute comes first and hands the effect to the element under the key; the follow call then
    // names the same key and effect. A role without a model gives a null target.
    magic->FollowTarget(key, effect, model != nullptr ? model->Go() : nullptr, {OffsetX, OffsetY, OffsetZ},
                        -1, false, true);
    // If one ResKey is put on role 5 and then on role 9, the entry ends as 9, and DestroyEffect
    // stops the effect on role 9 only.
    m_RoleMovieEffect[key] = RoleGuid;
    return key;
}

std::string MovieManager::CreateSceneEffect(const std::string& ResKey, float OffsetX, float OffsetZ,
                                            float Speed, int32_t LoopTime)
{
    // The anchor is the parent for scene effects, so before the scene has one nothing is made and
    // the returned key is empty.
    SceneEffectObjsFlag* anchor = SceneEffectObjsFlag::Instance();
    if (anchor == nullptr)
    {
        CDebug::Log("异常：当前场景还未创建完成，无法挂载特效！ResKey：" + ResKey);
        return {};
    }
    const std::string key = SceneEffectPrefix + ResKey;
    // The replaced effect goes first, with its timer, so the new effect's timer can take the key.
    DropSceneEffect(key);
    Effect effect = MakeEffect(ResKey, Speed);
    if (effect == nullptr)
    {
        return {};
    }
    Platform::Engine::SceneObject& root = anchor->GetSceneObject();
    effect->SetParent(CGameObject::Create(root.Name(), &root, false, false, false));
    // The offsets are whole grid cells here, not distances: 3.9 is placed on cell 3.
    const int32_t x = TruncCell(OffsetX);
    const int32_t z = TruncCell(OffsetZ);
    effect->LocalPosition(SceneTool::ConvertFromGridToPos3(x, SceneTool::ChangeLogicPosZ(z, 0)));
    effect->Layer(EffectLayer);
    SceneEffectRecord& record = m_SceneMovieEffect[key];
    record.effect = effect;
    // A LoopTime of 0 or less starts no timer, and the effect stays until it is dropped or
    // replaced. The flag tells DropSceneEffect whether there is a timer to remove.
    record.timed = LoopTime > 0;
    if (record.timed)
    {
        // A weak pointer keeps the callback from holding the effect alive, and lets
        // OnSceneEffectTimer check which effect the timer belonged to.
        std::weak_ptr<ParticleCGameObject> fired = effect;
        effect->DelayRemoveEffect(LoopTime,
                                  [fired](const std::string& name)
                                  {
                                      if (MovieManager::Exists())
                                      {
                                          MovieManager::Instance().OnSceneEffectTimer(name, fired);
                                      }
                                  });
    }
    return key;
}

void MovieManager::OnSceneEffectTimer(const std::string& key, const std::weak_ptr<ParticleCGameObject>& fired)
{
    const Effect effect = fired.lock();
    // The timer reports the resource key alone, while the map is keyed with the prefix, so it is
    // added for the lookup.
    const auto found = m_SceneMovieEffect.find(SceneEffectPrefix + key);
    // The key alone is not enough: after Clear a new effect may stand under the same key, and the
    // old timer must not remove it. An effect already gone locks to null, which matches no record,
    // since null effects are not stored.
    if (found != m_SceneMovieEffect.end() && found->second.effect == effect)
    {
        OnDelayRemoveSceneEffect(key);
        return;
    }
    // Forgotten by Clear: its time still ends it.
    DestroyOnce(effect);
}

// Takes the key without its prefix, whereas DropSceneEffect takes the full one. It leaves timers
// alone, as it is reached from one that has just fired.
void MovieManager::OnDelayRemoveSceneEffect(const std::string& key)
{
    const std::string full = SceneEffectPrefix + key;
    const auto found = m_SceneMovieEffect.find(full);
    if (found == m_SceneMovieEffect.end())
    {
        return;
    }
    // Destroyed before the erase, which ends the record that found points to.
    DestroyOnce(found->second.effect);
    m_SceneMovieEffect.erase(found);
    CDebug::Test("特效 {0} 被移除了", full);
}

void MovieManager::DropSceneEffect(const std::string& key)
{
    const auto found = m_SceneMovieEffect.find(key);
    if (found == m_SceneMovieEffect.end())
    {
        return;
    }
    // Copied, because the erase below destroys the record while its effect and timed flag are
    // still needed.
    const SceneEffectRecord record = found->second;
    m_SceneMovieEffect.erase(found);
    // The timer runs under the resource key, which an effect destroyed with the scene no longer reads.
    if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer();
        timer != nullptr && record.timed)
    {
        // Cutting off the prefix gives back the resource key. The timed check keeps this from
        // removing a timer of that name that the effect did not start.
        timer->DelTimer(key.substr(std::string_view(SceneEffectPrefix).size()));
    }
    DestroyOnce(record.effect);
}

bool MovieManager::DestroyEffect(const std::string& Key)
{
    if (const auto role = m_RoleMovieEffect.find(Key); role != m_RoleMovieEffect.end())
    {
        // Only the guid was stored, so the role is looked up again; it may have left since the
        // effect was made.
        Role* host = OtherRole(role->second);
        if (host == nullptr)
        {
            CDebug::Log("异常：目标角色不存在，销毁特效失败！GUID：" + std::to_string(role->second));
            return false;
        }
        RoleActionMagic* magic = host->Ele<RoleActionMagic>();
        if (magic == nullptr)
        {
            return false;
        }
        // The element keeps the effect under the same full key that CreateRoleEffect passed to
        // Execute.
        magic->Stop(Key);
        return true;
    }
    if (m_SceneMovieEffect.count(Key) != 0)
    {
        DropSceneEffect(Key);
        return false;
    }
    CDebug::Log("异常：目标特效不存在，销毁特效失败！Key：" + Key);
    return false;
}

bool MovieManager::SetCameraTarget(const std::string& StrGUID)
{
    uint64_t guid = 0;
    // Text that is not a number is refused and the camera stays as it is; it must not be taken for
    // 0, which means the own role.
    if (!Platform::Runtime::TryParse(StrGUID, guid))
    {
        return false;
    }
    RoleManager* roles = Managers::Role();
    if (guid != 0)
    {
        Role* role = roles != nullptr ? Live(roles->GetRole(guid, false)) : nullptr;
        if (role == nullptr)
        {
            return false;
        }
        // The camera element is added before the role becomes the target, as not every role has
        // one.
        if (role->Camera() == nullptr)
        {
            role->AddElement<RoleCamera>();
        }
        // Set before the role is re-placed, because the re-placing is what aims the camera and it
        // has to find the new target.
        roles->CameraFollowID = guid;
        ReplaceOnCell(*role);
        return true;
    }
    if (roles == nullptr)
    {
        return true;
    }
    // An ID of 0 hands the camera back to the own role, which is then re-placed for the same
    // reason as above.
    roles->CameraFollowID = 0;
    if (Role* self = Live(roles->Self()))
    {
        ReplaceOnCell(*self);
    }
    return true;
}

bool MovieManager::SetRoleDyePlan(const std::string& StrGUID, uint32_t DyePlan1, uint32_t DyePlan2)
{
    uint64_t guid = 0;
    Platform::Runtime::TryParse(StrGUID, guid);
    const RoleManager* roles = Managers::Role();
    Role* role = nullptr;
    if (roles != nullptr)
    {
        role = guid == 0 ? Live(roles->Self()) : OtherRole(guid);
    }
    // A missing role and a role without a model both end here as null, so one check covers them.
    RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        return false;
    }
    model->SetDyePlan(DyePlan1, DyePlan2);
    return true;
}

void MovieManager::PlayStaged(uint64_t guid, eRoleMovement act, float speed, float startNormalizedTime,
                              WrapMode wrapMode, eRoleMovement preAct, WrapMode preWrapMode)
{
    // The own role is never staged. A guid that is not registered is refused as well, since its
    // player would only be swept out again by the next call.
    if (guid == IRoleRegistry::CurrentSelfID() || IRoleRegistry::Find(guid) == nullptr)
    {
        return;
    }
    // Players of roles that left have nothing more to do.
    std::erase_if(m_StagedPlayers,
                  [](const auto& entry) { return IRoleRegistry::Find(entry.first) == nullptr; });
    // Taken after the sweep, so that no erase can touch the entry. A new guid starts with a null
    // pointer that is filled below, and a known role keeps its one player.
    std::unique_ptr<RoleAniPlayer>& player = m_StagedPlayers[guid];
    if (player == nullptr)
    {
        player = std::make_unique<RoleAniPlayer>();
    }
    player->PlayAni(guid, act, speed, startNormalizedTime, wrapMode, preAct, preWrapMode, false);
}

void MovieManager::SetPuppetRoleAction(uint64_t guid, eRoleMovement act, float speed,
                                       float startNormalizedTime, WrapMode wrapMode, eRoleMovement preAct,
                                       WrapMode preWrapMode)
{
    PlayStaged(guid, act, speed, startNormalizedTime, wrapMode, preAct, preWrapMode);
}

void MovieManager::SetRoleAction(uint16_t id, eRoleType type, eRoleMovement act, float speed,
                                 float startNormalizedTime, WrapMode wrapMode, eRoleMovement preAct,
                                 WrapMode preWrapMode)
{
    const RoleManager* roles = Managers::Role();
    Role* role = nullptr;
    // The search fills role through a reference, so it is read only after the search has
    // succeeded, and Live is asked before the ID is used.
    if (roles != nullptr && roles->FindRoleOnceUnSafe(type, static_cast<int>(id), role, false) &&
        Live(role) != nullptr)
    {
        PlayStaged(role->ID(), act, speed, startNormalizedTime, wrapMode, preAct, preWrapMode);
    }
}

// Timers are not stopped: a timed scene effect finds no record when its time comes and is
// destroyed by OnSceneEffectTimer. The staged players are kept, and PlayStaged sweeps out those
// whose roles have left.
void MovieManager::Clear()
{
    m_IsStoryMode = false;
    m_SceneMovieEffect.clear();
    m_RoleMovieEffect.clear();
}

MovieManager::Effect MovieManager::SceneEffect(const std::string& key) const
{
    // Uses find, as the index operator would add an empty record for an unknown key. The key is
    // the full one that CreateEffect returned.
    const auto found = m_SceneMovieEffect.find(key);
    return found != m_SceneMovieEffect.end() ? found->second.effect : nullptr;
}

} // namespace CorvaGame
