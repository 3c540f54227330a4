// The player's commands and auto fight, and what helps the choice: the selectable marks, the selection
// marker and the command tips.
#include "game/fight/FightDataManager.h"

#include <exception>
#include <optional>

#include "framework/kernel/LayerModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/app/Managers.h"
#include "game/fight/BattleManager.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using FeatureSupport::Raise;
using FeatureSupport::Self;
using FeatureSupport::Send;

// ---- the player's commands ------------------------------------------------------------------------------

namespace
{

// FIGHTER_TYPE_PET of the fighter kinds a fighter record carries.
constexpr uint8_t FighterTypePet = 1;

// A GUID or id the window sends as decimal text; none (logged) when it is not one.
std::optional<uint64_t> DecimalParameter(const CorvaFramework::BaseMessage& message, int32_t index)
{
    const std::string text = message.Get<std::string>(index);
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        CDebug::LogError("FightDataManager: fight command parameter {0} is not a number: {1}", index, text);
        return std::nullopt;
    }
    return value;
}

} // namespace

// Turns a command message into stored parameters and then a request. Parameter 0 is the command
// code; the switch files the other parameters under their SelectMark keys, and SetSelectReadyCmd
// sends the command from there. The values must be stored first, because the SendRequest methods
// take no arguments for them and read m_ParamData.
void FightDataManager::OnFightCmd(const CorvaFramework::BaseMessage& message)
{
    if (!IsFighting() || message.Get(0).IsNull())
    {
        return;
    }
    const auto code = message.Get<uint16_t>(0);
    // Read only when a case asks for it: code 5 carries decimal text in parameter 1, and codes 1,
    // 2 and 9 use no target.
    const auto target = [&message] { return static_cast<uint64_t>(message.Get<uint16_t>(1)); };
    switch (code)
    {
    case 0:
    case 6:
    case 7:
        m_ParamData[SelectMark::TARGET] = target();
        break;
    case 1:
    case 2:
        m_ParamData[SelectMark::TARGET] = 0;
        break;
    case 3:
        m_ParamData[SelectMark::TARGET] = target();
        m_ParamData[SelectMark::SKILL] = message.Get<uint16_t>(2);
        break;
    case 4:
    case 8:
    {
        // Parsed before anything is stored, so a bad number leaves both the old target and the old
        // item or fabao in place and no request goes out.
        const std::optional<uint64_t> value = DecimalParameter(message, 2);
        if (!value)
        {
            return;
        }
        m_ParamData[SelectMark::TARGET] = target();
        m_ParamData[code == 4 ? SelectMark::ITEM : SelectMark::FABAO] = *value;
        break;
    }
    case 5:
    {
        const std::optional<uint64_t> value = DecimalParameter(message, 1);
        if (!value)
        {
            return;
        }
        m_ParamData[SelectMark::SUMMON] = *value;
        break;
    }
    // Code 9 lands here too, as it needs no parameters.
    default:
        break;
    }
    SetSelectReadyCmd(code);
}

void FightDataManager::SetSelectReadyCmd(uint16_t cmd)
{
    if (!IsFighting())
    {
        return;
    }
    m_ReadySelectCmd = cmd;
    EndSelect();
}

// Sends the request for the ready command, then counts the choice and decides who chooses next.
// The sending has to come first: SendReadyEndCmd picks the acting fighter from IsPetAction, which
// the end of this method changes, so the other order would send the player's command in the pet's
// name.
void FightDataManager::EndSelect()
{
    switch (m_ReadySelectCmd)
    {
    case 0: SendRequestAttack(); break;
    case 1: SendRequestDefense(); break;
    case 2: SendRequestEscape(); break;
    case 3: SendRequestSpellSkill(); break;
    case 4: SendRequestUseItem(); break;
    case 5: SendRequestSummon(); break;
    case 6: SendRequestCatch(); break;
    case 7: SendRequestProtect(); break;
    case 8: SendRequestUseFabao(); break;
    case 9:
        SendRequestAuto(1);
        // Auto fight uses up both choices of the bout: starting from index 0, this step gives 1
        // and the common one below gives 2, so no pet choice follows.
        ++m_CurrentSelectIndex;
        break;
    default: break;
    }
    // Holds the index before the step, so 0 means the choice just made was the first. A later
    // choice, normally the pet's, leaves at the next check and keeps IsPetAction as it is.
    const int16_t chosen = m_CurrentSelectIndex++;
    if (m_ReadySelectCmd == 9 || chosen != 0)
    {
        return;
    }
    // The first choice of the bout: the own pet chooses next when it can act (-1 is alive; a death stores
    // its die type).
    const std::shared_ptr<FighterInfo> pet = TryGetFightInfo(SelfPetID);
    if (pet != nullptr && pet->is_using && pet->die_type != 0)
    {
        Raise(GM::IsPetOperator, true);
        IsPetAction = true;
        // Back to the plain attack rule, under which the pet may pick anyone but itself.
        // IsPetAction has to be set already, as the marks are worked out from it in
        // SetCanSelectEffectVisibable.
        judgeCmdType = 0;
        judgeParam = 0;
        SetCanSelectEffectVisibable(false);
    }
    else
    {
        Raise(GM::IsPetOperator, false);
        IsPetAction = false;
    }
}

// The common end of the player's commands: `target` and `guid` are 0 where a command has none, and
// what `guid` means depends on `cmd`, for example a skill id for 3 or an item's value for 4.
void FightDataManager::SendReadyEndCmd(uint16_t cmd, uint16_t target, uint64_t guid)
{
    if (!IsFighting())
    {
        return;
    }
    CDebug::Test("[{0}] : FightCmdReq  ord= {1}  cmd={2}  target={3}  guid={4}\n", std::string("玩家名称"),
                 std::string("操作者"), cmd, target, guid);
    auto request = NetworkProtocol::FightCmdReq::Create();
    request->cmd = static_cast<uint8_t>(cmd);
    request->target_id = target;
    // The request names the fighter that acts, the own pet during its turn and otherwise the
    // player, so IsPetAction must match the choice being sent.
    request->fighter_id = IsPetAction ? SelfPetID : static_cast<uint16_t>(BattleManager::Instance().PlayerSelfId);
    request->param = guid;
    Send(std::move(request));
}

void FightDataManager::SendRequestAttack()
{
    BattleManager& battle = BattleManager::Instance();
    // The click handler already skips the world's own role; the own fighter is a valid pick.
    const Role* selected = battle.RoleSelectedId != 0
                               ? battle.GetRoleByBattleID(static_cast<uint32_t>(battle.RoleSelectedId))
                               : nullptr;
    // The selection in the battle manager only decides whether an attack may go out; it needs both
    // a role and a fighter record. The target sent is the one OnFightCmd stored.
    if (!IsFighting() || IsPerforming || selected == nullptr ||
        TryGetFightInfo(static_cast<uint32_t>(battle.RoleSelectedId)) == nullptr)
    {
        return;
    }
    SendReadyEndCmd(0, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestDefense()
{
    SendReadyEndCmd(1, 0, 0);
}

void FightDataManager::SendRequestEscape()
{
    SendReadyEndCmd(2, 0, 0);
}

void FightDataManager::SendRequestSpellSkill()
{
    // The skill id is cut to 16 bits, while items and summons pass their whole 64-bit value.
    SendReadyEndCmd(3, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]),
                    static_cast<uint16_t>(m_ParamData[SelectMark::SKILL]));
}

void FightDataManager::SendRequestUseItem()
{
    SendReadyEndCmd(4, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), m_ParamData[SelectMark::ITEM]);
}

void FightDataManager::SendRequestSummon()
{
    SendReadyEndCmd(5, 0, m_ParamData[SelectMark::SUMMON]);
}

void FightDataManager::SendRequestCatch()
{
    SendReadyEndCmd(6, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestProtect()
{
    SendReadyEndCmd(7, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]), 0);
}

void FightDataManager::SendRequestUseFabao()
{
    SendReadyEndCmd(8, static_cast<uint16_t>(m_ParamData[SelectMark::TARGET]),
                    static_cast<uint16_t>(m_ParamData[SelectMark::FABAO]));
}

// While a bout plays or is awaited no command is sent; the switch goes out as a setting instead.
// Otherwise command 9 is sent, and `openSwitch` plays no part in it.
void FightDataManager::SendRequestAuto(uint8_t openSwitch)
{
    if (IsPerforming || IsWaitForPerforming)
    {
        OnSetAutoFightSwitch(openSwitch);
        return;
    }
    SendReadyEndCmd(9, 0, 0);
}

namespace
{

void SendAutoFightSkills(uint8_t openSwitch, uint16_t skill, uint16_t petSkill)
{
    auto request = NetworkProtocol::AutoFightSkillSetReq::Create();
    request->open_switch = openSwitch;
    request->skill_id = skill;
    request->pet_skill_id = petSkill;
    Send(std::move(request));
}

} // namespace

void FightDataManager::OnSetAutoFightSwitch(uint8_t open_switch)
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    // The request carries the switch and both skills together, so the stored skills are sent along
    // with the new switch; without a record both go out as 0.
    const std::shared_ptr<AutoFightData> record = self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
    SendAutoFightSkills(open_switch, record != nullptr ? record->skill_id : 0,
                        record != nullptr ? record->pet_skill_id : 0);
}

void FightDataManager::OnSetAutoFightSkill(uint16_t skillID, bool isPet)
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    try
    {
        const std::shared_ptr<AutoFightData> record =
            self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
        // Only one skill changes, and the other is filled in from the record. With stored skills 5
        // and 9, setting 12 for the pet sends 5 and 12; setting it for the player sends 12 and 9.
        const AutoFightData stored = record != nullptr ? *record : AutoFightData{};
        SendAutoFightSkills(stored.auto_switch ? 1 : 0, isPet ? stored.skill_id : skillID,
                            isPet ? skillID : stored.pet_skill_id);
    }
    catch (const std::exception& e)
    {
        CDebug::Test("设置自动战斗技能失败，因为:{0} , on skillID: {1} , isPet : {2} ", std::string(e.what()), skillID,
                     isPet);
    }
}

// ---- selectable marks, the selection marker and the command tips -------------------------------------

void FightDataManager::OnSetKezhiVisible(const CorvaFramework::BaseMessage& message)
{
    if (message.Get(0).IsNull())
    {
        return;
    }
    // These two fields are the rule CheckSelectableFighter tests against, so they must be set
    // before the marks are refreshed.
    judgeCmdType = message.Get<uint16_t>(0);
    judgeParam = message.Get<uint64_t>(1);
    SetCanSelectEffectVisibable(false);
}

// Sets the mark of each fighter that has one, so a single call both shows the new choices and
// hides the old. Marks stay hidden without an own role, while auto fight is on, or when the caller
// forces it.
void FightDataManager::SetCanSelectEffectVisibable(bool forceCannotVisible)
{
    const Role* self = Self();
    const std::shared_ptr<AutoFightData> automatic =
        self != nullptr && self->Data() != nullptr ? self->Data()->GetAutoFightDate() : nullptr;
    const bool mayShow = self != nullptr && (automatic == nullptr || !automatic->auto_switch) && !forceCannotVisible;
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        const Role* role = battle.GetRoleByBattleID(id);
        RoleFight* fight = role != nullptr ? role->Fight() : nullptr;
        if (fight != nullptr && fight->keZhiEffect != nullptr)
        {
            fight->SetKeZhiEffectVisible(mayShow && CheckSelectableFighter(static_cast<uint16_t>(id)));
        }
    }
}

// True for the fighter now choosing: the own pet during its turn, otherwise the player.
bool FightDataManager::ShowsToChooser(uint16_t id) const
{
    return IsPetAction ? id == SelfPetID : id == BattleManager::Instance().PlayerSelfId;
}

namespace
{

// What skills and items share: 0 anyone, 1 the other side, 2 the own side; none for their other rules.
std::optional<bool> SideRule(uint8_t rule, bool ours)
{
    // An empty result differs from false: rule 1 for an own fighter gives false, which is final,
    // while rule 3 gives nothing and leaves the decision to the caller.
    switch (rule)
    {
    case 0: return true;
    case 1: return !ours;
    case 2: return ours;
    default: return std::nullopt;
    }
}

// The fighter bears the own spouse's name; "未婚" names nobody.
bool IsOwnSpouse(uint16_t id)
{
    RoleManager* roles = Managers::Role();
    const Role* role = roles != nullptr ? roles->GetRole(id, true) : nullptr;
    const std::string nickname = role != nullptr && role->Data() != nullptr ? role->Data()->NickName() : std::string();
    const Role* self = Self();
    // The empty name is ruled out first, since a fighter without a role or name would otherwise
    // match an own role whose spouse name is empty.
    return !nickname.empty() && nickname != FightDataManager::NoSpouse && self != nullptr && self->Data() != nullptr &&
           nickname == self->Data()->SpouseName();
}

} // namespace

// Tells whether the current command may target this fighter. judgeCmdType uses the same codes as
// the fight commands; judgeParam is a skill row's id for 3 and 8 and an item row's id for 4. A
// missing row or a code without a rule makes nobody selectable.
bool FightDataManager::CheckSelectableFighter(uint16_t id) const
{
    const bool ours = CheckIsFriend(std::to_string(id));
    switch (judgeCmdType)
    {
    case 0: return !ShowsToChooser(id);
    case 3:
    case 8:
    {
        const auto row = skillDataPool::Instance().Get(static_cast<uint16_t>(judgeParam));
        if (row == nullptr)
        {
            return false;
        }
        // This tests whether a side rule applied, not its answer; the answer is the dereferenced
        // value, which may be false.
        if (const std::optional<bool> side = SideRule(row->ClientChoose, ours))
        {
            return *side;
        }
        switch (row->ClientChoose)
        {
        case 3: return ShowsToChooser(id);
        case 4: return IsOwnSpouse(id);
        case 5:
        {
            // Every fight role is made as an actor, so a pet is told by its fighter record's kind.
            const Role* role = BattleManager::Instance().GetRoleByBattleID(id);
            const std::shared_ptr<FighterInfo> info = TryGetFightInfo(id);
            return ours && role != nullptr && info != nullptr && info->type != FighterTypePet;
        }
        default: return false;
        }
    }
    case 4:
    {
        const auto row = item_consumableDataPool::Instance().Get(static_cast<uint16_t>(judgeParam));
        if (row == nullptr)
        {
            return false;
        }
        if (const std::optional<bool> side = SideRule(row->Target, ours))
        {
            return *side;
        }
        // Rule 3 means the player even while the pet chooses, unlike skill rule 3, which follows
        // the chooser.
        return row->Target == 3 && id == BattleManager::Instance().PlayerSelfId;
    }
    case 6: return !ours;
    // Protecting needs someone else on the own side, so the chooser is left out.
    case 7: return ours && !ShowsToChooser(id);
    default: return false;
    }
}

// Makes the marker once and keeps it for later fights; if creation gives nothing, the next call
// tries again.
void FightDataManager::CreateSelectEffect()
{
    if (m_SelectEffect != nullptr)
    {
        return;
    }
    m_SelectEffect = CorvaFramework::ParticleCGameObject::CreateParticle(SelectEffectName, SelectEffectId, nullptr);
    if (m_SelectEffect != nullptr)
    {
        m_SelectEffect->Layer(static_cast<int32_t>(CorvaFramework::eLayer::Role));
        // Keeps the marker alive across scene loads, so it lasts until OnExitGame destroys it.
        m_SelectEffect->DontDestroyOnLoad();
    }
}

void FightDataManager::OnSelectRole(uint16_t fightID)
{
    const Role* role = BattleManager::Instance().GetRoleByBattleID(fightID);
    const RoleModel* model = role != nullptr ? role->Model() : nullptr;
    if (model == nullptr || m_SelectEffect == nullptr)
    {
        return;
    }
    // The position is copied once, so the marker stays where the fighter stood when selected. Its
    // z is divided by SCALE_Z before the marker takes it over.
    Platform::Engine::Vector3 place = model->LocalPosition();
    place.z /= SceneDefine::SCALE_Z;
    m_SelectEffect->LocalPosition(place);
    m_SelectEffect->Play();
}

void FightDataManager::OnExitGame(const CorvaFramework::BaseMessage&)
{
    // Moving the pointer out empties the member before the marker is destroyed, so a repeated exit
    // does nothing and CreateSelectEffect can make a new one.
    if (std::shared_ptr<CorvaFramework::ParticleCGameObject> marker = std::move(m_SelectEffect))
    {
        marker->Destroy();
    }
}

void FightDataManager::ClearAllCmdState()
{
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        if (Role* role = battle.GetRoleByBattleID(id); role != nullptr && role->Name() != nullptr)
        {
            // Finish is set on each fighter that has a role with a name part, whatever tip it
            // showed before.
            role->Name()->ShowTipsInfo(eTipsType::Finish);
        }
    }
}

// True while a teammate's fighter still has to choose. Without a team it is false at once; the
// player, the own pet and the other side are skipped, and a fighter without a fight role or record
// does not hold up the answer.
bool FightDataManager::ShowWait() const
{
    const Role* self = Self();
    if (self == nullptr || self->Data() == nullptr || !self->Data()->IsHasTeam())
    {
        return false;
    }
    const BattleManager& battle = BattleManager::Instance();
    for (const auto& [id, record] : m_FightersData)
    {
        if (id == SelfPetID || id == battle.PlayerSelfId || !CheckIsFriend(std::to_string(id)))
        {
            continue;
        }
        const Role* role = battle.GetRoleByBattleID(id);
        const RoleFight* fight = role != nullptr ? role->Fight() : nullptr;
        // Fighters of type 3 never wait for a choice.
        if (fight != nullptr && fight->GetFighterInfo() != nullptr && fight->GetFighterInfo()->type != 3 &&
            !fight->isReady)
        {
            return true;
        }
    }
    return false;
}

} // namespace CorvaGame
