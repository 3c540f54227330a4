// The role manager's part in objects' custom notices: effect tables, guard quality, posture animations,
// pasture count-downs, cloth and wing collections, script effects and the NPC greeting.

#include "game/role/core/RoleManager.h"

#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/RoleWeapon.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"

#include <algorithm>

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// Used for an empty text in both OnObjCustomNtf and OnObjGuardQualityEffectUpdate, so the logged
// line alone does not tell which notice it was.
constexpr const char* EmptyNotice = "异常！！！ OnObjCustomNtf数据为空";
constexpr const char* NoMountRole = "无法找到目标特效挂载对象：";
constexpr const char* NoEffectRole = "角色不存在，无法操作角色特效";

using FeatureSupport::Bus;
using FeatureSupport::Raise;

void Archive(const std::string& key, const std::string& value)
{
    // The value is dropped without a log line when the archiver is not available, so callers need
    // no check of their own.
    if (!Managers::CallCondition(ManagerType::ArchiverManager))
    {
        return;
    }
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->SetData("LocalArchiver", key, Platform::Runtime::Boxed(value));
    }
}

// Area and GUID joined by an underscore: area 3 and GUID 1001 give "3_1001". The effect list is
// stored under this bare key; cloth and wing values append a suffix such as "_ClothID", which
// keeps them apart.
std::string ArchiveKey(uint64_t guid)
{
    return std::to_string(GameDataManager::Instance().AreaID()) + "_" + std::to_string(guid);
}

void CallScript(const std::string& function, int32_t id)
{
    if (CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script())
    {
        const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(id)};
        script->CallFunction(function, &args);
    }
}

// The last id of the new list that the old list lacks; 0 without one or without both lists (a
// collection that came without a list has none, not an empty one).
template <class Info> int32_t NewestUnlocked(const std::shared_ptr<Info>& before, const Info& after)
{
    // Without an earlier list there is nothing to compare with, so the first collection of a role
    // reports no unlock instead of reporting everything in it. Callers test for a result above 0.
    if (before == nullptr || !before->hasAll || !after.hasAll)
    {
        return 0;
    }
    int32_t newest = 0;
    for (const auto& item : after.all)
    {
        const bool known = std::any_of(before->all.begin(), before->all.end(),
                                       [&](const auto& old) { return old.id == item.id; });
        if (!known)
        {
            // No break here: a later new id overwrites an earlier one. Old ids 1, 2 against new
            // ids 1, 5, 2, 7 give 7, and 5 goes unreported.
            newest = item.id;
        }
    }
    return newest;
}

// The own role travels in messages as "0", the same form the text version of OnCreateRoleEffect
// accepts for it.
std::string MessageGuid(uint64_t guid, uint64_t selfId)
{
    return guid == selfId ? std::string("0") : std::to_string(guid);
}

} // namespace

// Equal sizes plus finding each entry of one table in the other is enough because keys do not
// repeat. Order plays no part: {1:1, 2:0} equals {2:0, 1:1}, while {1:1} and {1:0} differ because
// key and value are compared together.
bool RoleManager::CompareDic(const RoleEffectTable& a, const RoleEffectTable& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    return std::all_of(a.begin(), a.end(),
                       [&b](const auto& entry) { return std::find(b.begin(), b.end(), entry) != b.end(); });
}

// The pointer leads into the map itself. Entries for other GUIDs do not move it, but the next
// StoreEffects for this GUID overwrites the table it points to.
const RoleEffectTable* RoleManager::GetRoleEffectData(uint64_t guid) const
{
    const auto found = m_AllRoleEffect.find(guid);
    return found != m_AllRoleEffect.end() ? &found->second : nullptr;
}

const RoleAllClothInfo* RoleManager::GetRoleCurDressInfoByGuid(uint64_t guid) const
{
    // The temporary shared pointer ends with this statement, so the raw pointer lives only as long
    // as the map entry holds the record. A caller that keeps it past the next notice needs the
    // shared form.
    return SharedRoleCurDressInfoByGuid(guid).get();
}

const RoleAllWingInfo* RoleManager::GetRoleCurWingInfoByGuid(uint64_t guid) const
{
    return SharedRoleCurWingInfoByGuid(guid).get();
}

std::shared_ptr<const RoleAllClothInfo> RoleManager::SharedRoleCurDressInfoByGuid(uint64_t guid) const
{
    const auto found = m_AllRoleClothInfo.find(guid);
    return found != m_AllRoleClothInfo.end() ? found->second : nullptr;
}

std::shared_ptr<const RoleAllWingInfo> RoleManager::SharedRoleCurWingInfoByGuid(uint64_t guid) const
{
    const auto found = m_AllRoleWingInfo.find(guid);
    return found != m_AllRoleWingInfo.end() ? found->second : nullptr;
}

std::shared_ptr<RoleAllClothInfo> RoleManager::GetRoleALlClothData(uint64_t guid) const
{
    // Searches by GUID in the registry alone, without the fighter fallback that
    // OnObjClothInfoUpdate uses when it writes the collection.
    const Role* role = GetRole(guid, false);
    return role != nullptr && role->Data() != nullptr ? role->Data()->AllClothInfo() : nullptr;
}

std::shared_ptr<RoleAllWingInfo> RoleManager::GetRoleALlWingData(uint64_t guid) const
{
    const Role* role = GetRole(guid, false);
    return role != nullptr && role->Data() != nullptr ? role->Data()->AllWingInfo() : nullptr;
}

Role* RoleManager::FighterRole(uint64_t guid) const
{
    // A fight role is looked up under its 16-bit fighter id, not under the object's GUID, so the
    // GUID has to be translated first.
    const std::optional<uint16_t> fighterId = FightState::FighterIdOf(guid);
    return fighterId ? GetRole(*fighterId, false) : nullptr;
}

Role* RoleManager::RoleOrFighter(uint64_t guid) const
{
    // A registered role wins over the fighter; the fighter is asked only when the GUID has no live
    // role.
    if (Role* role = GetRole(guid, false))
    {
        return role;
    }
    return FighterRole(guid);
}

void RoleManager::StoreEffects(uint64_t guid, RoleEffectTable table)
{
    const auto before = m_AllRoleEffect.find(guid);
    // Has to be worked out before the assignment below, which overwrites the table `before` points
    // to. A first table counts as a change only when it holds something: nothing stored and an
    // empty table arriving raises no message.
    const bool changed =
        before == m_AllRoleEffect.end() ? !table.empty() : !CompareDic(before->second, table);
    m_AllRoleEffect[guid] = std::move(table);
    const Role* self = m_PlayerSelf;
    const bool selfInTeam = self != nullptr && self->Data() != nullptr && self->Data()->IsHasTeam();
    const bool concerned = guid == m_PlayerSelfID || selfInTeam;
    // Without a team only the own role's changes are announced. In a team a change is announced
    // for members, or for any GUID while the team count is still below 1. In a team of three, a
    // stranger's new table is stored but raises nothing.
    const bool ofTheTeam = !selfInTeam || RoleCustomHooks::Current().TeamRoleCount() < 1 ||
                           RoleNeighbours::Current().IsTeamMember(guid);
    if (concerned && ofTheTeam && changed)
    {
        Raise(GM::RoleEffectChange, MessageGuid(guid, m_PlayerSelfID));
    }
}

void RoleManager::OnObjCustomNtf(uint64_t guid, const std::string& effects)
{
    if (effects.empty())
    {
        static CorvaFramework::ReceivedValueLine s_empty;
        s_empty.Error(EmptyNotice);
        return;
    }
    RoleEffectList list;
    // A text that does not read drops the whole notice; the table stored earlier for this GUID
    // stays in force.
    if (!ReadRoleEffectList(effects, list))
    {
        static CorvaFramework::ReceivedValueLine s_unread;
        s_unread.Error("RoleEffect of {0} dropped: \"{1}\" does not read", guid, effects);
        return;
    }
    // In a fight the object can be present twice, as a fighter and as a registered role, and both
    // get the effect.
    std::vector<Role*> shown;
    if (FightState::IsFighting())
    {
        Role* fighter = FighterRole(guid);
        if (fighter != nullptr)
        {
            shown.push_back(fighter);
        }
        // Kept for the pet's or NPC's fight role, which may be made after this notice.
        const bool cached =
            ShareObjectUtility::IsNpc(guid) || (fighter == nullptr && ShareObjectUtility::IsPet(guid));
        // An NPC's entry is cached even when its fighter exists, a pet's only while it has none. A
        // list that yields no lone entry is not cached.
        if (const std::optional<RoleEffectEntry> entry = ReadLoneEffectEntry(list); entry && cached)
        {
            FightState::CachePetEffect(guid, {{entry->key, entry->value}});
        }
    }
    if (Role* role = GetRole(guid, false))
    {
        shown.push_back(role);
    }
    // A missing role does not end the notice: the table is still stored below, so
    // GetRoleEffectData can answer for a role created later.
    if (shown.empty())
    {
        CDebug::Log(std::string(NoMountRole) + std::to_string(guid));
    }
    else if (ShareObjectUtility::IsPet(guid) || ShareObjectUtility::IsNpc(guid))
    {
        // Pets and NPCs show one effect on one node, so a list without a lone entry changes
        // nothing on their models.
        if (const std::optional<RoleEffectEntry> entry = ReadLoneEffectEntry(list))
        {
            for (Role* role : shown)
            {
                RoleModel* model = role->Model();
                if (model == nullptr)
                {
                    continue;
                }
                const std::string node =
                    RoleCustomHooks::Current().PetEffectMountNode(role->Data()->CurShapeSavedOnServer());
                // Node and effect are switched in opposite directions. Key 12 with value 1 hides
                // the node and adds effect "12" with the parameter "12;" plus the node; value 0
                // shows the node again and removes the effect.
                model->SetEffectVisible(node, entry->value < 1);
                model->CreateRoleEffect(entry->keyText, entry->value > 0,
                                        std::to_string(entry->key) + ";" + node);
            }
        }
    }
    else
    {
        for (Role* role : shown)
        {
            if (RoleModel* model = role->Model())
            {
                model->OnRoleEffectChange(list.table);
            }
        }
    }
    // Comes after the models were updated because the table is moved away here. It also means
    // receivers of RoleEffectChange find the models already told. The archive text is a separate
    // member and is still whole for the step below.
    StoreEffects(guid, std::move(list.table));
    if (guid == m_PlayerSelfID && m_PlayerSelf != nullptr)
    {
        Archive(ArchiveKey(guid), list.archive);
    }
}

void RoleManager::OnObjGuardQualityEffectUpdate(uint64_t guid, const std::string& effect)
{
    if (effect.empty())
    {
        static CorvaFramework::ReceivedValueLine s_empty;
        s_empty.Error(EmptyNotice);
        return;
    }
    RoleEffectList list;
    if (!ReadRoleEffectList(effect, list))
    {
        static CorvaFramework::ReceivedValueLine s_unread;
        s_unread.Error("GuardQualityEffect of {0} dropped: \"{1}\" does not read", guid, effect);
        return;
    }
    const bool fighting = FightState::IsFighting();
    // One role at most, unlike OnObjCustomNtf: in a fight only the fighter's role counts, and a
    // registered role with this GUID is left alone.
    Role* role = fighting ? FighterRole(guid) : GetRole(guid, false);
    // The part before the comma is the effect: "205,1" gives "205" and key 205. An entry without a
    // comma is taken whole, and a list of two entries gives an empty text and is not treated as
    // lone.
    const std::string first =
        list.entries.size() == 1 ? list.entries[0].substr(0, list.entries[0].find(',')) : std::string();
    int64_t key = 0;
    const bool lone = list.entries.size() == 1 && Platform::Runtime::TryParse(first, key);
    if (role == nullptr)
    {
        // A guard's fight role may not exist yet, so the key is kept for it with the value 1,
        // meaning on.
        if (fighting && lone && ShareObjectUtility::IsGuard(guid))
        {
            FightState::CacheGuardQualityEffect(guid, {{key, 1}});
        }
        CDebug::Log(std::string(NoMountRole) + std::to_string(guid));
    }
    else if (lone)
    {
        if (RoleModel* model = role->Model())
        {
            const std::string node =
                RoleCustomHooks::Current().GuardEffectNodePath(role->Data()->CurShapeSavedOnServer());
            // The node is hidden and the effect added whatever number follows the comma; this
            // notice has no branch that takes the effect off.
            model->SetEffectVisible(node, false);
            model->CreateRoleEffect(first, true, std::to_string(key) + ";" + node);
        }
    }
    // Goes into the same map as the tables of OnObjCustomNtf, so whichever notice came last for a
    // GUID replaces the other's table. Nothing is archived here.
    StoreEffects(guid, std::move(list.table));
}

void RoleManager::OnObjPlayAnimNtf(uint64_t guid, const std::string& animation)
{
    Role* role = GetRole(guid, false);
    RoleAnimation* ani = role != nullptr ? role->Animation() : nullptr;
    if (ani == nullptr)
    {
        return;
    }
    const auto [movement, direction] = ReadPostureAnimation(animation);
    // Checked before anything is touched, so a movement outside 0 to 90 leaves the current
    // posture, plate and weapon as they are.
    if (movement < 0 || movement > 90)
    {
        return;
    }
    const auto dance = eRoleMovement::DANCE;
    const auto played = static_cast<eRoleMovement>(movement);
    const bool self = role->ID() == m_PlayerSelfID;
    RoleModel* model = role->Model();
    // Any movement other than DANCE clears the flag, including another posture that replaces a
    // dance.
    role->Data()->SetIsDancing(played == dance);
    // A non-zero movement starts a posture; 0 ends it in the second half of the method. What one
    // half sets (idle movement, plate, weapon) the other half puts back, so a change to one needs
    // its counterpart.
    if (movement != 0)
    {
        if (self)
        {
            // The own role's walk is stopped before the posture starts, so that the path does not
            // go on moving a posing role.
            if (RolePathfinding* path = role->Pathfinding(); path != nullptr && path->IsMoving())
            {
                path->StopMove(false);
            }
            if (model != nullptr && played == dance)
            {
                model->ShowDanceEffect();
            }
        }
        // Without a completed model there is nothing to animate yet, so the movement is handed
        // over as the initial one instead of being played.
        if (model != nullptr && model->ModelCompleted())
        {
            ani->OnPlay(played, {}, true, 1.0f, 0.0f, Platform::Engine::WrapMode::Loop,
                        eAnimationPriority::Default, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
        }
        else
        {
            ani->DefaultMovementOnInit(played);
        }
        if (RoleName* plate = role->Name(); plate != nullptr && role->RoleType() != eRoleType::Npc)
        {
            // The dance sprite is set for every non-zero movement, not for DANCE alone; NPC plates
            // are left out both here and when it is cleared.
            plate->SetTop(TopName::Dance, RoleNameManager::Instance().GetDanceSpName(), "");
        }
        // Makes the posture the role's idle movement as well; otherwise falling idle would bring
        // back the standing one.
        ani->MovementWhenIdle(played);
        // Only 0 to 7 turn the model; any other direction keeps the way it faces.
        if (model != nullptr && direction >= 0 && direction <= 7)
        {
            model->SetDir(direction);
        }
        if (RoleWeapon* weapon = role->Weapon())
        {
            weapon->SetWeaponVisible(false);
        }
        return;
    }
    ani->OnPlay(eRoleMovement::STAND_W1, {}, false, 1.0f, 0.0f, Platform::Engine::WrapMode::Default,
                eAnimationPriority::Default, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f);
    ani->MovementWhenIdle(eRoleMovement::STAND_W1);
    if (RoleName* plate = role->Name(); plate != nullptr && role->RoleType() != eRoleType::Npc)
    {
        plate->SetTop(TopName::Dance, "", "");
    }
    if (RoleWeapon* weapon = role->Weapon())
    {
        weapon->SetWeaponVisible(true);
    }
    // Not tied to DANCE: ending any posture stops the dance effect of the own role.
    if (self && model != nullptr && model->ModelCompleted())
    {
        model->StopDanceEffect();
    }
}

void RoleManager::OnPasturePetInfoUpdate(uint64_t guid, const PasturePetInfo& info)
{
    // The own role is excluded, so a count-down is never put on its plate.
    Role* role = GetRole(guid, true);
    if (role == nullptr || role->Name() == nullptr)
    {
        return;
    }
    role->Name()->SetTop(TopName::CountDown, PastureCountDownText(info, UtcSecondsNow()), "");
}

void RoleManager::OnObjClothInfoUpdate(uint64_t guid, const RoleAllClothInfo& info)
{
    Role* role = RoleOrFighter(guid);
    RoleData* data = role != nullptr ? role->Data() : nullptr;
    if (data == nullptr)
    {
        // Kept for a role that does not exist yet. A new record is made instead of changing the
        // old one, so holders of the shared pointer keep what they had.
        m_AllRoleClothInfo[guid] = std::make_shared<const RoleAllClothInfo>(info);
        return;
    }
    const bool self = guid == m_PlayerSelfID;
    const std::shared_ptr<RoleAllClothInfo>& before = data->AllClothInfo();
    if (self)
    {
        // Compared and reported while the role still holds the old collection; after
        // SetAllClothInfo the newly unlocked id could no longer be told apart.
        if (const int32_t unlocked = NewestUnlocked(before, info); unlocked > 0)
        {
            CallScript("BagUI.OnNewClothUnlocked", unlocked);
        }
    }
    // Copied out now because `before` is a reference and may already show the new collection once
    // SetAllClothInfo has run.
    const int32_t dressedBefore = before != nullptr ? before->dressed_id : 0;
    data->SetAllClothInfo(std::make_shared<RoleAllClothInfo>(info));
    data->UpdateClothExpireTimeInfo(SceneTool::GetTickCount());
    // The own role announces each collection, since its list can change while the dress stays. For
    // others, a notice that goes from dress 12 to dress 12 updates the data silently.
    if (self || dressedBefore != info.dressed_id)
    {
        Raise(GM::RoleClothChange, MessageGuid(guid, m_PlayerSelfID));
        if (RoleModel* model = role->Model())
        {
            model->OnRoleClothDressChange();
        }
    }
    if (self)
    {
        Archive(ArchiveKey(guid) + "_ClothID", std::to_string(info.dressed_id));
    }
}

// Follows the same steps as OnObjClothInfoUpdate, with the grade as a second value that can
// trigger the redraw.
void RoleManager::OnObjWingInfoUpdate(uint64_t guid, const RoleAllWingInfo& info)
{
    Role* role = RoleOrFighter(guid);
    RoleData* data = role != nullptr ? role->Data() : nullptr;
    if (data == nullptr)
    {
        m_AllRoleWingInfo[guid] = std::make_shared<const RoleAllWingInfo>(info);
        return;
    }
    const bool self = guid == m_PlayerSelfID;
    const std::shared_ptr<RoleAllWingInfo>& before = data->AllWingInfo();
    if (self)
    {
        if (const int32_t unlocked = NewestUnlocked(before, info); unlocked > 0)
        {
            CallScript("BagUI.OnNewWingUnlocked", unlocked);
        }
    }
    const int32_t dressedBefore = before != nullptr ? before->dressed_id : 0;
    // Saved before the replacement like the dressed id. Wing 4 going from grade 2 to grade 3 keeps
    // its id, and only this comparison makes another player's wing refresh.
    const int32_t gradeBefore = before != nullptr ? before->grade : 0;
    data->SetAllWingInfo(std::make_shared<RoleAllWingInfo>(info));
    data->UpdateWingExpireTimeInfo(SceneTool::GetTickCount());
    if (self || dressedBefore != info.dressed_id || gradeBefore != info.grade)
    {
        Raise(GM::RoleWingChange, MessageGuid(guid, m_PlayerSelfID));
        if (RoleModel* model = role->Model())
        {
            model->OnRoleWingDressChange();
        }
    }
    if (self)
    {
        Archive(ArchiveKey(guid) + "_WingID", std::to_string(info.dressed_id));
        Archive(ArchiveKey(guid) + "_WingGrade", std::to_string(info.grade));
    }
}

void RoleManager::OnCreateRoleEffect(const std::string& roleGuid, const std::string& effect, bool isAdd,
                                     const std::string& param)
{
    Role* role = nullptr;
    if (roleGuid == "0")
    {
        role = m_PlayerSelf;
    }
    else if (uint64_t guid = 0; Platform::Runtime::TryParse(roleGuid, guid))
    {
        role = GetRole(guid, false);
    }
    RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        CDebug::LogError(NoEffectRole);
        return;
    }
    model->CreateRoleEffect(effect, isAdd, param);
}

void RoleManager::OnCreateRoleEffect(uint64_t guid, bool isAdd, uint64_t particleId)
{
    // The row is looked up before the role, so an unknown particle id is reported as such even
    // when the role is missing too.
    const std::shared_ptr<ParticleCfg> row = ParticleCfgDataPool::Instance().Get(particleId);
    // The id and the role come with a notice: each line is bounded per call site, without a stack.
    if (row == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noRow;
        s_noRow.Error("ParticleCfg 无法找到此ID: {0}", particleId);
        return;
    }
    Role* role = GetRole(guid, false);
    RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noRole;
        s_noRole.Error(NoEffectRole);
        return;
    }
    model->CreateParticleRoleEffect(static_cast<int64_t>(row->Id), isAdd);
}

void RoleManager::PlayNpcTalkAction(uint64_t guid)
{
    Role* role = GetRole(guid, true);
    RoleAnimation* ani = role != nullptr ? role->Animation() : nullptr;
    // Greets only from the standing movement. While the salute plays this test fails, so a
    // repeated call does not restart it.
    if (ani == nullptr || !ani->IsMovementPlaying(eRoleMovement::STAND_W1))
    {
        return;
    }
    // One player per NPC GUID, made on the first greeting and reused afterwards; the index
    // operator inserts the null entry that is filled below.
    std::unique_ptr<RoleAniPlayer>& player = m_NpcTalkPlayers[guid];
    if (player == nullptr)
    {
        player = std::make_unique<RoleAniPlayer>();
    }
    // The salute runs once and goes over into looped STAND_W1, the movement the test above
    // requires, which makes the next greeting possible.
    player->PlayAni(guid, eRoleMovement::SALUTE, 1.0f, 0.0f, Platform::Engine::WrapMode::Once,
                    eRoleMovement::STAND_W1, Platform::Engine::WrapMode::Loop, false);
}

} // namespace CorvaGame
