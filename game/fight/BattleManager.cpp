/*
 * Turns the fighter records of a battle into roles of type Actor, held by the role manager under
 * the fighter id, and takes them away again. PushRole builds and dresses a role, GetRoleByBattleID
 * finds it, and DelRole and DelAllRole remove it. All of them lean on the session in
 * FightDataManager, so a fighter's record has to be there before its role is pushed and still be
 * there when the role is deleted. A click on a role arrives as a bus message, sets RoleSelectedId
 * and is handed on to the session.
 */
#include "game/fight/BattleManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using FeatureSupport::Bus;
namespace
{

// The model of a fighter: its shape when the avatar model table has it, else the default model; a cloth
// worn outside any model-changing buff may replace it.
int ModelIdOf(const NetworkProtocol::FIGHTER_INFO& info, RoleManager& roles, RoleModel& model)
{
    int modelId = AvatarModelConfigDataPool::Instance().Has(static_cast<int32_t>(info.shape))
                      ? static_cast<int>(info.shape)
                      : BattleManager::DefaultModelId;
    // Clothes and wings are looked up by the guid of the character, while the fight role is
    // registered under the fighter id; the two ids are not interchangeable.
    const RoleAllClothInfo* cloth = roles.GetRoleCurDressInfoByGuid(info.guid);
    if (cloth == nullptr || roles.IsRoleInChangeModelBuffState(info.guid))
    {
        return modelId;
    }
    // A cloth whose type the table does not give reads as type 0 and so takes the branch for types
    // below 1.
    const int32_t clothType =
        RoleUtility::ReadTableInt("ReadTableUtil.GetClothTypeByClothId", cloth->dressed_id).value_or(0);
    const std::optional<int32_t> resource =
        RoleUtility::ReadTableInt("ReadTableUtil.GetClothResIdByClothId", cloth->dressed_id);
    if (clothType < 1)
    {
        // Wipes the dye plans PushRole has just set, so that call has to come before this one.
        // With plans 3 and 4 and a cloth of type 0, the model ends up with 0 and 0. This happens
        // even when the cloth has no resource id and the model from the shape stays.
        model.SetDyePlan(0, 0);
        if (resource.has_value())
        {
            modelId = *resource;
        }
    }
    return modelId;
}

// A cached pet or guard effect table on the fight role's model, under the node its model carries them on.
void ApplyCachedEffects(RoleModel& model, const std::map<int64_t, int32_t>& effects, const std::string& node)
{
    for (const auto& [key, value] : effects)
    {
        // A value below 1 shows the node and turns the effect off; a higher value does the
        // reverse. Key 20 with value 3 hides the node and asks for effect "20" at "20;" plus the
        // node. The map runs in ascending key order, so with several entries the highest key has
        // the last word on the node.
        model.SetEffectVisible(node, value < 1);
        model.CreateRoleEffect(std::to_string(key), value > 0, std::to_string(key) + ";" + node);
    }
}

// The world's dressed cloth and wing go to the fight role's own records, when it keeps them.
void CopyDress(const NetworkProtocol::FIGHTER_INFO& info, RoleManager& roles, RoleData& data)
{
    if (const RoleAllClothInfo* cloth = roles.GetRoleCurDressInfoByGuid(info.guid);
        cloth != nullptr && data.AllClothInfo() != nullptr)
    {
        data.AllClothInfo()->dressed_id = cloth->dressed_id;
    }
    if (const RoleAllWingInfo* wing = roles.GetRoleCurWingInfoByGuid(info.guid);
        wing != nullptr && data.AllWingInfo() != nullptr)
    {
        data.AllWingInfo()->dressed_id = wing->dressed_id;
    }
}

} // namespace

BattleManager::~BattleManager()
{
    // The bus holds a callback bound to this object, so it must be withdrawn before the object
    // goes. After an earlier release m_Listening is false and the bus is left alone.
    OnRelease();
}

void BattleManager::OnInitialization()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        const auto call = CorvaFramework::OnMessage(this, &BattleManager::OnRoleClickMessage);
        bus->UnRegister(GM::ClickRole, call);
        bus->Register(GM::ClickRole, call);
        m_Listening = true;
    }
}

void BattleManager::OnRelease()
{
    PlayerSelfId = 0;
    RoleSelectedId = 0;
    if (CorvaFramework::MessageModule* bus = Bus(); bus != nullptr && m_Listening)
    {
        // Relies on the bus matching callbacks by object and method: this one is built anew, not
        // the one that was registered.
        bus->UnRegister(GM::ClickRole, CorvaFramework::OnMessage(this, &BattleManager::OnRoleClickMessage));
    }
    m_Listening = false;
}

bool BattleManagerSlot::OnInitialization()
{
    BattleManager::Instance().OnInitialization();
    return true;
}

void BattleManagerSlot::OnRelease()
{
    // Instance is asked for only while the battle manager exists, so a kernel shutdown that comes
    // after its end does nothing.
    if (BattleManager::Exists())
    {
        BattleManager::Instance().OnRelease();
    }
}

// Builds the role in a fixed order: any earlier fight role of the id goes first, then identity,
// record, data, model, name and weapon are filled in. Each component is optional and skipped when
// the role lacks it. Nothing is reported to the caller, so a refused fighter shows only in the
// log.
void BattleManager::PushRole(const NetworkProtocol::FIGHTER_INFO& info, uint16_t weaponModelId)
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    const uint64_t id = info.fighter_id;
    if (Role* held = roles->GetRole(id, false))
    {
        if (held->RoleType() != eRoleType::Actor || held->IsSelf())
        {
            // The id names a role of the world: the fighter gets no fight role.
            static CorvaFramework::ReceivedValueLine s_heldId;
            s_heldId.Error("BattleManager: fighter {0} is held by a role of type {1}", id,
                           static_cast<int>(held->RoleType()));
            return;
        }
        // Only a fight role that is not the own player gets here. It is replaced rather than
        // updated, so nothing of its old components carries over.
        DelRole(held);
    }
    Role* role = roles->CreateRole(eRoleType::Actor, id);
    if (role == nullptr || role->RoleType() != eRoleType::Actor)
    {
        static CorvaFramework::ReceivedValueLine s_notMade;
        s_notMade.Error("创建人物失败");
        return;
    }
    // The own player is recognised by guid, but PlayerSelfId keeps the fighter id. It has to be
    // set before the pet check further down, which compares against it.
    if (info.guid == roles->SelfID())
    {
        PlayerSelfId = info.fighter_id;
    }
    FightDataManager& session = FightDataManager::Instance();
    if (RoleFight* fight = role->Fight())
    {
        // A missing record is only logged and the role is still built, but GetRoleByBattleID will
        // not return it, since it asks for the record both in the session and on the role.
        std::shared_ptr<FighterInfo> record = session.TryGetFightInfo(info.fighter_id);
        if (record == nullptr)
        {
            CDebug::Log("FighterInfo Not Find   FighterId : " + std::to_string(info.fighter_id));
        }
        fight->SetFighterInfo(std::move(record));
    }
    role->SetTemplateID(info.template_id);
    if (RoleAttribute* attribute = role->Attribute())
    {
        attribute->Set(RoleAttribute::role_attr::role_shape, static_cast<int32_t>(info.shape));
    }
    const uint32_t plan1 = info.dye != nullptr ? info.dye->color_plan1 : 0;
    const uint32_t plan2 = info.dye != nullptr ? info.dye->color_plan2 : 0;
    if (RoleData* data = role->Data())
    {
        data->SetNickName(info.name);
        data->SetCurShapeSavedOnServer(static_cast<int32_t>(info.shape));
        data->SetRoleDyeIDPlan1(plan1);
        data->SetRoleDyeIDPlan2(plan2);
    }
    if (RoleModel* model = role->Model())
    {
        model->SetDyePlan(plan1, plan2);
        // Needs the dye plans set first, as a worn cloth may clear them. The resulting id also
        // picks the mount nodes for the pet and guard effects below.
        const int modelId = ModelIdOf(info, *roles, *model);
        if (RoleData* data = role->Data())
        {
            // The dress records are filled before SetModel, so they are already current when the
            // model changes.
            CopyDress(info, *roles, *data);
        }
        model->SetModel(modelId);
        if (const RoleEffectTable* effects = roles->GetRoleEffectData(info.guid))
        {
            model->OnRoleEffectChange(*effects);
        }
        // The caches are keyed by guid and hold what was received for the character; without an
        // entry the model simply gets no such effects.
        if (const auto pet = PetEffectCache.find(info.guid); pet != PetEffectCache.end())
        {
            ApplyCachedEffects(*model, pet->second, RoleCustomHooks::Current().PetEffectMountNode(modelId));
        }
        if (const auto guard = GuardQualityEffectCache.find(info.guid); guard != GuardQualityEffectCache.end())
        {
            ApplyCachedEffects(*model, guard->second, RoleCustomHooks::Current().GuardEffectNodePath(modelId));
        }
        // The site gives a place on the ground: only x and z are taken over, and the height is
        // left as it is.
        const Platform::Engine::Vector3 place = session.GetPositionBySitePos(info.pos);
        model->SetLocalPositionXZ(place.x, place.z);
    }
    if (RoleName* name = role->Name())
    {
        name->SetTop(TopName::InFight, "Infight", "");
        name->ShowHp(static_cast<int32_t>(info.hp), static_cast<int32_t>(info.hp_max));
    }
    if (id == session.SelfPetID && id != PlayerSelfId)
    {
        RoleOutbox::ToBus(GM::InFightPetAttrChange, std::vector<CorvaFramework::Boxed>{});
    }
    if (RoleWeapon* weapon = role->Weapon())
    {
        weapon->WeaponEffectID(info.weapon_effect_id);
        weapon->WeaponModelID(weaponModelId);
    }
}

// Null unless the session knows the fighter, the role manager has an Actor under the id and that
// role carries the record of this very fighter. Callers have to expect null at any time.
Role* BattleManager::GetRoleByBattleID(uint32_t fighterId) const
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr || FightDataManager::Instance().TryGetFightInfo(fighterId) == nullptr)
    {
        return nullptr;
    }
    Role* role = roles->GetRole(fighterId, true);
    if (role == nullptr || role->RoleType() != eRoleType::Actor)
    {
        return nullptr;
    }
    const RoleFight* fight = role->Fight();
    // Guards against a role that sits under the right id but was given no record or that of
    // another fighter.
    return fight != nullptr && fight->GetFighterInfo() != nullptr && fight->GetFighterInfo()->fighter_id == fighterId
               ? role
               : nullptr;
}

void BattleManager::DelRole(Role* role)
{
    RoleManager* roles = Managers::Role();
    if (role == nullptr || roles == nullptr || role->RoleType() != eRoleType::Actor)
    {
        return;
    }
    const uint64_t id = role->ID();
    // The role knows only its fighter id, while the effect caches go by guid, so the session's
    // records are searched for the link. Without a record the role is still deleted, but its cache
    // entries stay.
    for (const auto& [fighterId, record] : FightDataManager::Instance().FightersData())
    {
        if (record != nullptr && record->fighter_id == id)
        {
            PetEffectCache.erase(record->guid);
            GuardQualityEffectCache.erase(record->guid);
            break;
        }
    }
    roles->DeleteRole(id);
}

void BattleManager::DelAllRole()
{
    RoleManager* roles = Managers::Role();
    if (roles == nullptr)
    {
        return;
    }
    // The ids are copied first, so the session's table is not being walked while roles are
    // deleted. Unlike DelRole, this leaves the effect caches as they are.
    std::vector<uint32_t> ids;
    for (const auto& [fighterId, record] : FightDataManager::Instance().FightersData())
    {
        ids.push_back(fighterId);
    }
    for (const uint32_t id : ids)
    {
        // Only fight roles: a world role that happens to carry the id stays.
        if (Role* role = roles->GetRole(id, true); role != nullptr && role->RoleType() == eRoleType::Actor)
        {
            roles->DeleteRole(id);
        }
    }
}

void BattleManager::OnRoleClickMessage(const CorvaFramework::BaseMessage& message)
{
    const FightDataManager& session = FightDataManager::Instance();
    RoleManager* roles = Managers::Role();
    // Clicks count only during a fight and not while a round is being performed.
    if (!session.IsFighting() || session.IsPerforming || roles == nullptr)
    {
        return;
    }
    uint64_t id = 0;
    // The id travels as text; anything that is not an unsigned number is dropped without a log.
    if (!Platform::Runtime::TryParse(message.Get<std::string>(0), id))
    {
        return;
    }
    Role* role = roles->GetRole(id, true);
    if (role == nullptr)
    {
        return;
    }
    const RoleData* data = role->Data();
    CDebug::Log("点击人物：{0}, ID：{1}", data != nullptr ? data->NickName() : std::string(), role->ID());
    // Set before the session is told, so code reached through OnSelectRole already sees the new
    // selection.
    RoleSelectedId = role->ID();
    FightDataManager::Instance().OnSelectRole(static_cast<uint16_t>(role->ID()));
}

} // namespace CorvaGame
