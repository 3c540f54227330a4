#pragma once
// The role actions scripts call through "CL": speech bubbles, turning, visibility, effect records,
// puppets, staged movements and attribute events, done by the role manager and the role parts. A role
// that is not found does nothing (or gives the stated value). Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/utility/Logic_define.h"
#include "game/role/base/RoleTypes.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/AnimationClip.h"
#include "tables/scenes.h"

namespace CorvaGame
{

class RoleActionsScriptAPI
{
public:
    using WrapMode = Platform::Engine::WrapMode;

    // The chat manager's emoji replacement for speech bubbles; without one the text is shown as it is.
    static void SetEmojiReplacer(std::function<std::string(const std::string&)> replacer);
    // Makes the role updates' speech notices show through SetRoleBubbleChat.
    static void InstallHooks();

    // Template rule. False when no role is found.
    static bool SetRoleBubbleChat(const std::string& RoleGUID, const std::string& ChatInfo,
                                  eRoleType RoleType = eRoleType::Player);
    static bool SetRoleDir(const std::string& RoleGUID, int32_t Dir, eRoleType RoleType = eRoleType::Player);
    static void SetRoleVisible(const std::string& RoleGUID, bool visible,
                               eRoleType RoleType = eRoleType::Player);
    // The flag of a role type, for its live roles and those that come later.
    static void SetRoleVisible(eRoleType type, bool visible);

    // Nickname rule (no GUID) or plain rule (ByGUID).
    static void RoleTurnDir(const std::string& nickName, eDirection8 dir);
    static void RoleTurnDirByGUID(const std::string& strGuid, eDirection8 dir);
    static void RoleTurnDirByGUID(const std::string& strGuid, uint8_t dir);
    static void RoleTurnOppositeDir(const std::string& nickName, eDirection8 dir);
    static void RoleTurnOppositeDirByGUID(const std::string& strGuid, eDirection8 dir);
    // The first turns opposite to the second's facing; an empty second nickname is the own role.
    static void RoleTurnOppositeToWho(const std::string& nickName, const std::string& oppositeNickName);
    // Plain rule for the first, own-zero rule for the second.
    static void RoleTurnOppositeDirToWhoByGUID(const std::string& strGuid,
                                               const std::string& strOpposite_guid);
    // Max without a usable role.
    static eDirection8 GetRoleTurnDir(const std::string& nickName);
    static eDirection8 GetRoleTurnDirByGUID(const std::string& strGuid, int32_t dir = 0);

    // Plays eAct, then eEndAct (unless NONE) when eAct ends and the role is still there; false for NONE
    // or without a usable role.
    static bool PlayRoleAnimation(const std::string& nickName, eRoleMovement eAct,
                                  eRoleMovement eEndAct = eRoleMovement::NONE);
    static bool PlayRoleAnimationByGUID(const std::string& strGuid, eRoleMovement eAct,
                                        eRoleMovement eEndAct = eRoleMovement::NONE);
    static bool IsPlayRoleAnimation(const std::string& nickName, eRoleMovement eAct);
    static bool IsPlayRoleAnimationByGUID(const std::string& strGuid, eRoleMovement eAct);

    // Adds the effect when _IsAddorDel is 1, else removes it; "0" is the own role. A text that is no
    // number is an error.
    static void CreateRoleEffect(const std::string& _StrRoleGUID, const std::string& _EffectID,
                                 int32_t _IsAddorDel, const std::string& _Param);
    // The role's effect record as "key,value;key,value"; "" without one. "0" is the own role.
    static std::string GetRoleEffectData(const std::string& _StrGUID);

    // id is a 16-bit template id: a larger one is an error.
    static uint64_t CreatePuppetRole(uint32_t id = 0, eRoleType type = eRoleType::Player, int32_t x = -1,
                                     int32_t z = -1, int32_t dir = -1, bool isHide = false);
    static void DeleteRole(uint64_t guid);
    static void SetPuppetRoleAutoMove(uint64_t guid, int32_t x, int32_t z);
    static void SetPuppetRoleDir(uint64_t guid, int32_t dir);
    static void SetPuppetRoleName(uint64_t guid, const std::string& nickName);

    // Plain rule for the first, own-zero rule for the second: each turns toward the other's logic
    // position by the attack-direction rule (Up from the same tile), the first first; nothing unless
    // both are usable.
    static void RoleSetLookAtByGUID(const std::string& strGuid, const std::string& strOpposite_guid);

    // A staged movement on the role with that id, never the own role: act plays with the weapon hidden;
    // a movement played Once fades out over 0.4 s at its end into preAct (unless NONE), played with
    // preWrapMode and the weapon shown again.
    static void SetPuppetRoleAction(uint64_t guid, eRoleMovement act, float speed = 1.0f,
                                    float startNormalizedTime = 0.0f, WrapMode wrapMode = WrapMode::Once,
                                    eRoleMovement preAct = eRoleMovement::NONE,
                                    WrapMode preWrapMode = WrapMode::Loop);
    // The same on the first live role of the type with the 16-bit template id (a larger one is an
    // error); nothing when that role is the own one.
    static void SetRoleAction(uint32_t id, eRoleType type, eRoleMovement act, float speed = 1.0f,
                              float startNormalizedTime = 0.0f, WrapMode wrapMode = WrapMode::Once,
                              eRoleMovement preAct = eRoleMovement::NONE,
                              WrapMode preWrapMode = WrapMode::Loop);

    // A particle effect through the movie manager; its key, or "" when none was made.
    static std::string CreateEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX = 0.0f,
                                    float OffsetY = 0.0f, float OffsetZ = 0.0f, float Speed = 1.0f,
                                    int32_t LoopTime = -1);

    // The own role's camera moves to the logic position (x, z); nothing without an own role.
    static void SetCameraPos(int32_t x, int32_t z, bool limitInScene = true, bool isCameraSmoothMove = true);

    static void RegisterAttributeEvent(int32_t id, const std::string& nickName, const std::string& script,
                                       const std::string& method, bool bExAtt);
    static void UnRegisterAttributeEvent(int32_t id, const std::string& nickName, const std::string& script,
                                         const std::string& method, bool bExAtt);
    // The typed forms: basic attributes (bExAtt false) and extended ones (true).
    static void RegisterAttributeEvent(Logic_define::role_attr id, const std::string& nickName,
                                       const std::string& script, const std::string& method);
    static void RegisterAttributeEvent(Logic_define::role_attr_ext id, const std::string& nickName,
                                       const std::string& script, const std::string& method);
    static void UnRegisterAttributeEvent(Logic_define::role_attr id, const std::string& nickName,
                                         const std::string& script, const std::string& method);
    static void UnRegisterAttributeEvent(Logic_define::role_attr_ext id, const std::string& nickName,
                                         const std::string& script, const std::string& method);

    RoleActionsScriptAPI() = delete;
};

} // namespace CorvaGame
