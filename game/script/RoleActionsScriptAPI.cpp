/*
 * Lets scripts turn roles, show or hide them, give them chat bubbles, play their animations and
 * effects, drive puppet roles and move the own role's camera. Calls that act on a single role
 * resolve a nickname or a number in text to a live role through the file-local lookups, then reach
 * its model, name or animation, and do nothing or answer false or Max when one is missing. Puppet,
 * effect and attribute calls pass ids on to the role or movie manager instead. No role pointer is
 * kept between calls; the state held here is the emoji replacer, which a class state reset
 * empties.
 */
#include "game/script/RoleActionsScriptAPI.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "framework/base/ClassState.h"
#include "game/app/Managers.h"
#include "game/movie/MovieManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame
{

namespace
{

// The one replacer slot, made on first use. The same initialiser registers the reset, so that
// happens once. The reset empties the function rather than destroying it: references stay valid,
// but a caller must test for emptiness before calling.
std::function<std::string(const std::string&)>& EmojiReplacer()
{
    static auto* replacer = []
    {
        static std::function<std::string(const std::string&)> r;
        CorvaFramework::ClassState::Register([] { r = nullptr; });
        return &r;
    }();
    return *replacer;
}

// An unsigned 64-bit decimal number, the whole text.
std::optional<uint64_t> ParseGuid(const std::string& text)
{
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// OwnZero, ByTemplate, Plain and ByNickName end here, so a role the manager still returns but no
// longer counts as live is treated as not found. Null in gives null out.
Role* Live(Role* role)
{
    return RoleManager::IsLive(role) ? role : nullptr;
}

// Own-zero rule: 0 is the own role, another number the live role with it.
Role* OwnZero(const RoleManager& roles, const std::optional<uint64_t>& guid)
{
    // Text that was no number is kept apart from 0: it finds nobody instead of falling to the own
    // role.
    if (!guid)
    {
        return nullptr;
    }
    return Live(*guid == 0 ? roles.Self() : roles.GetRole(*guid, false));
}

// Template rule: the own-zero rule, then the first live role of the type with the number's low 32 bits
// as its template id (the own role skipped for players).
Role* ByTemplate(const std::string& text, eRoleType type)
{
    RoleManager* roles = Managers::Role();
    const std::optional<uint64_t> guid = ParseGuid(text);
    if (roles == nullptr || !guid)
    {
        return nullptr;
    }
    // A live role with exactly this id wins over the template search. If 0 finds no live own role,
    // the search below still runs, with template id 0.
    if (Role* role = OwnZero(*roles, guid))
    {
        return role;
    }
    Role* role = nullptr;
    // The result comes back through the reference argument, so role starts null and a search that
    // writes nothing counts as not found. The casts drop the high bits: 4294967301 (2^32 + 5)
    // searches for template 5, and 4294967295 becomes -1.
    roles->FindRoleOnceUnSafe(type, static_cast<int32_t>(static_cast<uint32_t>(*guid)), role, true);
    return Live(role);
}

// Plain rule: the live role with the id, the own role included; 0 finds nothing.
Role* Plain(const std::string& text)
{
    RoleManager* roles = Managers::Role();
    const std::optional<uint64_t> guid = ParseGuid(text);
    return roles != nullptr && guid && *guid != 0 ? Live(roles->GetRole(*guid, false)) : nullptr;
}

Role* ByNickName(const std::string& nickName)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? Live(roles->GetRoleByName(nickName)) : nullptr;
}

// Folds a missing role and a role without a model into one null, so callers need a single test.
RoleModel* Turnable(Role* role)
{
    return role != nullptr ? role->Model() : nullptr;
}

// Takes lookup results unchecked. With opposite set, the reversal is left to the model, so callers
// pass the direction to be opposed and not one already reversed.
void TurnTo(Role* role, eDirection8 dir, bool opposite)
{
    if (RoleModel* model = Turnable(role))
    {
        opposite ? model->SetOppositeDir(dir) : model->SetDir(dir);
    }
}

// Max stands for no direction, whether the role or its model is missing. Callers that feed the
// answer to TurnTo test Turnable first.
eDirection8 DirectionOf(Role* role)
{
    const RoleModel* model = Turnable(role);
    return model != nullptr ? model->CurrentDirection() : eDirection8::Max;
}

} // namespace

// Takes the place of any earlier replacer; an empty function switches replacement off. After a
// class state reset it has to be set again.
void RoleActionsScriptAPI::SetEmojiReplacer(std::function<std::string(const std::string&)> replacer)
{
    EmojiReplacer() = std::move(replacer);
}

// Puts the hook on the object Current() returns at this moment, so bubbles can be raised through
// RoleNeighbours without calling this class. The hook drops the found or not found answer.
void RoleActionsScriptAPI::InstallHooks()
{
    RoleNeighbours::Current().SetRoleBubbleChat = [](const std::string& guid, const std::string& text,
                                                     eRoleType type) { SetRoleBubbleChat(guid, text, type); };
}

// True means that a role was found, not that a bubble shows: a role without a name part also
// answers true.
bool RoleActionsScriptAPI::SetRoleBubbleChat(const std::string& RoleGUID, const std::string& ChatInfo,
                                             eRoleType RoleType)
{
    Role* role = ByTemplate(RoleGUID, RoleType);
    if (role == nullptr)
    {
        return false;
    }
    if (RoleName* name = role->Name())
    {
        // Tested at each call, since the slot is empty until a replacer is set and again after a
        // reset, and calling an empty std::function throws. Without a replacer the text is shown
        // as it came.
        name->SetChat(EmojiReplacer() ? EmojiReplacer()(ChatInfo) : ChatInfo);
    }
    return true;
}

// RoleGUID follows the template rule: a role id, 0 for the own role, or a template id of RoleType.
// True again only says that the role was found, even if it has no model to turn.
bool RoleActionsScriptAPI::SetRoleDir(const std::string& RoleGUID, int32_t Dir, eRoleType RoleType)
{
    Role* role = ByTemplate(RoleGUID, RoleType);
    if (role == nullptr)
    {
        return false;
    }
    if (RoleModel* model = role->Model())
    {
        model->SetDir(Dir);
    }
    return true;
}

void RoleActionsScriptAPI::SetRoleVisible(const std::string& RoleGUID, bool visible, eRoleType RoleType)
{
    if (Role* role = ByTemplate(RoleGUID, RoleType))
    {
        role->Data()->SetIsShowRole(visible);
    }
}

void RoleActionsScriptAPI::SetRoleVisible(eRoleType type, bool visible)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->SetRoleVisible(type, visible);
    }
}

void RoleActionsScriptAPI::RoleTurnDir(const std::string& nickName, eDirection8 dir)
{
    TurnTo(ByNickName(nickName), dir, false);
}

// By the plain rule "0" turns nobody here, unlike in SetRoleDir, where it means the own role.
void RoleActionsScriptAPI::RoleTurnDirByGUID(const std::string& strGuid, eDirection8 dir)
{
    TurnTo(Plain(strGuid), dir, false);
}

// The number reaches the model as an int, the way SetRoleDir passes it, without becoming an
// eDirection8 first.
void RoleActionsScriptAPI::RoleTurnDirByGUID(const std::string& strGuid, uint8_t dir)
{
    if (RoleModel* model = Turnable(Plain(strGuid)))
    {
        model->SetDir(int{dir});
    }
}

void RoleActionsScriptAPI::RoleTurnOppositeDir(const std::string& nickName, eDirection8 dir)
{
    TurnTo(ByNickName(nickName), dir, true);
}

void RoleActionsScriptAPI::RoleTurnOppositeDirByGUID(const std::string& strGuid, eDirection8 dir)
{
    TurnTo(Plain(strGuid), dir, true);
}

// Turns only the role named first; the other is just read. What gets opposed is the other's
// current direction, not the line between them, so where the two stand does not matter. An empty
// oppositeNickName stands for the own role.
void RoleActionsScriptAPI::RoleTurnOppositeToWho(const std::string& nickName,
                                                 const std::string& oppositeNickName)
{
    RoleManager* roles = Managers::Role();
    Role* opposite = oppositeNickName.empty() ? (roles != nullptr ? Live(roles->Self()) : nullptr)
                                              : ByNickName(oppositeNickName);
    // Without this test a missing opposite would make DirectionOf answer Max, and TurnTo would
    // hand that to the model as a direction.
    if (Turnable(opposite) != nullptr)
    {
        TurnTo(ByNickName(nickName), DirectionOf(opposite), true);
    }
}

// The two ids follow different rules: "0" as strOpposite_guid is the own role, while "0" as
// strGuid finds nobody, so nothing turns.
void RoleActionsScriptAPI::RoleTurnOppositeDirToWhoByGUID(const std::string& strGuid,
                                                          const std::string& strOpposite_guid)
{
    RoleManager* roles = Managers::Role();
    Role* opposite = roles != nullptr ? OwnZero(*roles, ParseGuid(strOpposite_guid)) : nullptr;
    if (Turnable(opposite) != nullptr)
    {
        TurnTo(Plain(strGuid), DirectionOf(opposite), true);
    }
}

// Works from positions, unlike the opposite turns, and turns both roles: each is told to look at
// the other's logic position. Only strOpposite_guid accepts "0" for the own role.
void RoleActionsScriptAPI::RoleSetLookAtByGUID(const std::string& strGuid,
                                               const std::string& strOpposite_guid)
{
    RoleManager* roles = Managers::Role();
    Role* first = Plain(strGuid);
    Role* second = roles != nullptr ? OwnZero(*roles, ParseGuid(strOpposite_guid)) : nullptr;
    // Both models must be present before either is touched, so neither role turns towards a
    // partner that was not found.
    if (Turnable(first) == nullptr || Turnable(second) == nullptr)
    {
        return;
    }
    RoleModel* a = first->Model();
    RoleModel* b = second->Model();
    a->SetLookAt(b->LogicPosX(), b->LogicPosZ());
    b->SetLookAt(a->LogicPosX(), a->LogicPosZ());
}

eDirection8 RoleActionsScriptAPI::GetRoleTurnDir(const std::string& nickName)
{
    return DirectionOf(ByNickName(nickName));
}

eDirection8 RoleActionsScriptAPI::GetRoleTurnDirByGUID(const std::string& strGuid, int32_t /*dir*/)
{
    return DirectionOf(Plain(strGuid));
}

namespace
{

// Plays eAct on the role find() gives; at its end eEndAct on the role find() then gives, if any.
bool PlayWithEnd(const std::function<Role*()>& find, eRoleMovement eAct, eRoleMovement eEndAct)
{
    // NONE as eAct skips the lookup and answers false, just as a missing role or one without an
    // animation part does.
    Role* role = eAct != eRoleMovement::NONE ? find() : nullptr;
    RoleAnimation* animation = role != nullptr ? role->Animation() : nullptr;
    if (animation == nullptr)
    {
        return false;
    }
    // The callback owns a copy of find and looks the role up again, because the role may be gone
    // by the time the action ends and a pointer kept from the first lookup could dangle. The role
    // found then may be a different object from the one that started.
    return animation->Play(eAct,
                           [find, eEndAct](eRoleMovement, eRoleMovement, const std::string&)
                           {
                               Role* again = eEndAct != eRoleMovement::NONE ? find() : nullptr;
                               if (RoleAnimation* next = again != nullptr ? again->Animation() : nullptr)
                               {
                                   // Started without a callback of its own, so the chain stops
                                   // after the end action.
                                   next->Play(eEndAct);
                               }
                           });
}

// NONE always reads false, whatever the role is doing.
bool IsPlaying(Role* role, eRoleMovement eAct)
{
    const RoleAnimation* animation = role != nullptr ? role->Animation() : nullptr;
    return eAct != eRoleMovement::NONE && animation != nullptr && animation->IsMovementPlaying(eAct);
}

} // namespace

bool RoleActionsScriptAPI::PlayRoleAnimation(const std::string& nickName, eRoleMovement eAct,
                                             eRoleMovement eEndAct)
{
    // The name is captured by value, since the end callback can run after this call has returned
    // and the caller's string is gone. The same holds for the id in PlayRoleAnimationByGUID.
    return PlayWithEnd([nickName] { return ByNickName(nickName); }, eAct, eEndAct);
}

bool RoleActionsScriptAPI::PlayRoleAnimationByGUID(const std::string& strGuid, eRoleMovement eAct,
                                                   eRoleMovement eEndAct)
{
    return PlayWithEnd([strGuid] { return Plain(strGuid); }, eAct, eEndAct);
}

bool RoleActionsScriptAPI::IsPlayRoleAnimation(const std::string& nickName, eRoleMovement eAct)
{
    return IsPlaying(ByNickName(nickName), eAct);
}

bool RoleActionsScriptAPI::IsPlayRoleAnimationByGUID(const std::string& strGuid, eRoleMovement eAct)
{
    return IsPlaying(Plain(strGuid), eAct);
}

void RoleActionsScriptAPI::CreateRoleEffect(const std::string& _StrRoleGUID, const std::string& _EffectID,
                                            int32_t _IsAddorDel, const std::string& _Param)
{
    // Checked before the manager is fetched, so a malformed id raises even when there is no role
    // manager. The manager then receives the text itself, not the parsed number.
    if (_StrRoleGUID != "0" && !ParseGuid(_StrRoleGUID))
    {
        throw std::invalid_argument("CreateRoleEffect: the role id is no number: " + _StrRoleGUID);
    }
    if (RoleManager* roles = Managers::Role())
    {
        // Only 1 passes true; 0, 2 and -1 all pass false.
        roles->OnCreateRoleEffect(_StrRoleGUID, _EffectID, _IsAddorDel == 1, _Param);
    }
}

// Writes the record as text, with a comma inside each pair and a semicolon between pairs: 3 with
// 10 followed by 7 with 2 reads "3,10;7,2". Empty text can mean no manager, no record or a record
// without entries.
std::string RoleActionsScriptAPI::GetRoleEffectData(const std::string& _StrGUID)
{
    const RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return {};
    }
    uint64_t guid = 0;
    if (_StrGUID == "0")
    {
        guid = roles->Self() != nullptr ? roles->Self()->ID() : 0;
    }
    else
    {
        // Text that is no number falls to id 0 instead of raising as in CreateRoleEffect. A
        // missing own role ends at 0 too, and the manager is still asked for that id.
        guid = ParseGuid(_StrGUID).value_or(0);
    }
    const RoleEffectTable* record = roles->GetRoleEffectData(guid);
    std::string text;
    if (record != nullptr)
    {
        for (const auto& [key, value] : *record)
        {
            // The right side is built before it is appended, so text.empty() still sees the text
            // without this pair and the first pair gets no leading semicolon.
            text += (text.empty() ? "" : ";") + std::to_string(key) + "," + std::to_string(value);
        }
    }
    return text;
}

// Answers the manager's number for the puppet, or 0 when there is no role manager.
uint64_t RoleActionsScriptAPI::CreatePuppetRole(uint32_t id, eRoleType type, int32_t x, int32_t z,
                                                int32_t dir, bool isHide)
{
    // Raises instead of narrowing: the cast below would turn 65537 into 1 and ask for a different
    // id.
    if (id > UINT16_MAX)
    {
        throw std::out_of_range("CreatePuppetRole: the id does not fit 16 bits");
    }
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->CreatePuppetRole(static_cast<uint16_t>(id), type, x, z, dir, isHide) : 0;
}

void RoleActionsScriptAPI::DeleteRole(uint64_t guid)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->DeleteRole(guid);
    }
}

void RoleActionsScriptAPI::SetPuppetRoleAutoMove(uint64_t guid, int32_t x, int32_t z)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->SetPuppetRoleAutoMove(guid, x, z);
    }
}

void RoleActionsScriptAPI::SetPuppetRoleDir(uint64_t guid, int32_t dir)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->SetPuppetRoleDir(guid, dir);
    }
}

void RoleActionsScriptAPI::SetPuppetRoleName(uint64_t guid, const std::string& nickName)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->SetPuppetRoleName(guid, nickName);
    }
}

// Goes through the movie manager, unlike the puppet calls above, so no check of the role manager
// is made here.
void RoleActionsScriptAPI::SetPuppetRoleAction(uint64_t guid, eRoleMovement act, float speed,
                                               float startNormalizedTime, WrapMode wrapMode,
                                               eRoleMovement preAct, WrapMode preWrapMode)
{
    MovieManager::Instance().SetPuppetRoleAction(guid, act, speed, startNormalizedTime, wrapMode, preAct,
                                                 preWrapMode);
}

void RoleActionsScriptAPI::SetRoleAction(uint32_t id, eRoleType type, eRoleMovement act, float speed,
                                         float startNormalizedTime, WrapMode wrapMode, eRoleMovement preAct,
                                         WrapMode preWrapMode)
{
    // The same bound as in CreatePuppetRole: 65535 is the last id accepted, and 65536 would wrap
    // to 0.
    if (id > UINT16_MAX)
    {
        throw std::out_of_range("SetRoleAction: the id does not fit 16 bits");
    }
    MovieManager::Instance().SetRoleAction(static_cast<uint16_t>(id), type, act, speed, startNormalizedTime,
                                           wrapMode, preAct, preWrapMode);
}

std::string RoleActionsScriptAPI::CreateEffect(const std::string& ResKey, uint64_t RoleGuid, float OffsetX,
                                               float OffsetY, float OffsetZ, float Speed, int32_t LoopTime)
{
    return MovieManager::Instance().CreateEffect(ResKey, RoleGuid, OffsetX, OffsetY, OffsetZ, Speed,
                                                 LoopTime);
}

void RoleActionsScriptAPI::SetCameraPos(int32_t x, int32_t z, bool limitInScene, bool isCameraSmoothMove)
{
    RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    // Without an own role or its camera the request is dropped, not kept for later.
    if (RoleCamera* camera = self != nullptr ? self->Camera() : nullptr)
    {
        // x and z count grid cells, and the factor turns them into scene distance: cell 10 lies at
        // ten times GRID_SIZE_DISTANCE.
        camera->Move(static_cast<float>(x) * SceneDefine::GRID_SIZE_DISTANCE,
                     static_cast<float>(z) * SceneDefine::GRID_SIZE_DISTANCE, limitInScene,
                     isCameraSmoothMove);
    }
}

// The typed overloads below end here and set bExAtt from their enumeration. A caller passing a
// plain number has to choose the flag itself.
void RoleActionsScriptAPI::RegisterAttributeEvent(int32_t id, const std::string& nickName,
                                                  const std::string& script, const std::string& method,
                                                  bool bExAtt)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->RegisterAttributeEvent(id, nickName, script, method, bExAtt);
    }
}

void RoleActionsScriptAPI::UnRegisterAttributeEvent(int32_t id, const std::string& nickName,
                                                    const std::string& script, const std::string& method,
                                                    bool bExAtt)
{
    if (RoleManager* roles = Managers::Role())
    {
        roles->UnRegisterAttributeEvent(id, nickName, script, method, bExAtt);
    }
}

void RoleActionsScriptAPI::RegisterAttributeEvent(Logic_define::role_attr id, const std::string& nickName,
                                                  const std::string& script, const std::string& method)
{
    // The cast loses which enumeration the id came from, so a role_attr and a role_attr_ext of
    // equal value, say 5, would look alike; the flag keeps them apart, false here and true for
    // role_attr_ext.
    RegisterAttributeEvent(static_cast<int32_t>(id), nickName, script, method, false);
}

void RoleActionsScriptAPI::RegisterAttributeEvent(Logic_define::role_attr_ext id, const std::string& nickName,
                                                  const std::string& script, const std::string& method)
{
    RegisterAttributeEvent(static_cast<int32_t>(id), nickName, script, method, true);
}

void RoleActionsScriptAPI::UnRegisterAttributeEvent(Logic_define::role_attr id, const std::string& nickName,
                                                    const std::string& script, const std::string& method)
{
    // Sends the same id and flag as the role_attr registration, so the manager sees matching
    // values on both sides.
    UnRegisterAttributeEvent(static_cast<int32_t>(id), nickName, script, method, false);
}

void RoleActionsScriptAPI::UnRegisterAttributeEvent(Logic_define::role_attr_ext id,
                                                    const std::string& nickName, const std::string& script,
                                                    const std::string& method)
{
    // True as in the role_attr_ext registration; false would name the plain attribute with the
    // same number.
    UnRegisterAttributeEvent(static_cast<int32_t>(id), nickName, script, method, true);
}

} // namespace CorvaGame
