#include "game/fight/FightDataImpl.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleWeapon.h"
#include "protocol/dispatch/FightScript.h"
#include "protocol/fight/FightActGrouping.h"
#include "protocol/fight/FightCommandSelection.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/fight_session.h"
#include "tables/skills.h"

#include <algorithm>
#include <utility>

namespace CorvaGame
{

using namespace NetworkProtocol;

namespace
{

// The first `size` entries of a list the record sends with its count; never more than the list holds.
template <class T> std::span<const T> Counted(const std::vector<T>& list, uint16_t size)
{
    return std::span<const T>(list.data(), std::min<size_t>(size, list.size()));
}

// The command type of a fight-script command class.
template <class C> constexpr ECmdType TypeOf = static_cast<ECmdType>(C::protocolid);

template <class C> Pooled<C> New(ECmdType type)
{
    Pooled<C> command = ActionsControl::Create<C>();
    command->CmdType = type;
    return command;
}

// The skill an act used: 1 for a normal attack.
uint32_t UsedSkill(const CMD_ACT_DO& act)
{
    return act.normal != 0 ? 1u : act.skillId;
}

bool IsFighter(const FightDataManager& session, uint16_t fighterId)
{
    return session.TryGetFightInfo(fighterId) != nullptr;
}

// The fighter's site and side (group index); none without a record.
std::optional<uint16_t> SiteOf(const FightDataManager& session, uint16_t fighterId)
{
    const auto record = session.TryGetFightInfo(fighterId);
    return record != nullptr ? std::optional<uint16_t>(record->pos) : std::nullopt;
}

std::optional<uint16_t> GroupOf(const FightDataManager& session, uint16_t fighterId)
{
    const auto record = session.TryGetFightInfo(fighterId);
    return record != nullptr ? std::optional<uint16_t>(record->group_index) : std::nullopt;
}

void SetDieType(const FightDataManager& session, uint16_t fighterId, int32_t dieType)
{
    if (const auto record = session.TryGetFightInfo(fighterId))
    {
        record->die_type = dieType;
    }
}

// The fighter joins, its record's site already moved to its side; its fight role is made at once and
// parked out of sight until the command shows it. False when the fight has no room for it.
bool AddJoiningFighter(FightDataManager& session, const FIGHTER_INFO& fighter)
{
    // A join counts against the fight's cap as a fighter of the fighter list does.
    if (!session.HasRoomFor(fighter.fighter_id))
    {
        return false;
    }
    session.AddFighter(fighter);
    session.AddFighterToScene(fighter);
    Role* role = BattleManager::Instance().GetRoleByBattleID(fighter.fighter_id);
    if (RoleModel* model = role != nullptr ? role->Model() : nullptr)
    {
        model->SetLocalPosition(FightDataManager::DisappearPos);
    }
    return true;
}

// A buff record for a role the role manager knows (not the own role): GM.BuffAdd.
void OnBuff(uint16_t targetId, uint32_t buffId, uint8_t add)
{
    RoleManager* roles = Managers::Role();
    if (roles != nullptr && roles->GetRole(targetId, true) != nullptr)
    {
        RoleOutbox::ToBus(GM::BuffAdd, targetId, buffId, add);
    }
}

// The presentation config of a skill by the template of the actor's fight role and the index of its
// weapon; 0 for none.
int32_t SkillConfigId(uint16_t skill, uint16_t actor)
{
    const Role* role = BattleManager::Instance().GetRoleByBattleID(actor);
    const RoleWeapon* weapon = role != nullptr ? role->Weapon() : nullptr;
    return ActionParser::GetSkillConfigId(skill, role != nullptr ? role->TemplateID() : 0,
                                          weapon != nullptr ? weapon->WeaponIndex() : 0);
}

// An act's SkillId: the presentation config of the skill it used for its actor.
int32_t ActSkillId(const CMD_ACT_DO& act)
{
    return SkillConfigId(static_cast<uint16_t>(UsedSkill(act)), act.fighterId);
}

// The skill's display name; empty without a skill row.
std::string SkillName(uint16_t skill)
{
    const auto row = skillDataPool::Instance().Get(skill);
    return row != nullptr ? row->Name : std::string();
}

// What a kept record changes in the session before it is shown; false for a join the fight has no room
// for.
bool ApplyToSession(const FightCommand& command, FightDataManager& session)
{
    if (const auto* die = command.As<CMD_DIE>())
    {
        SetDieType(session, die->targetId, die->dieType);
    }
    else if (const auto* relive = command.As<CMD_RELIVE>())
    {
        for (uint16_t target : Counted(relive->targetIds, relive->size))
        {
            SetDieType(session, target, -1);
        }
    }
    else if (const auto* buff = command.As<CMD_BUFF>())
    {
        OnBuff(buff->targetId, buff->buffId, buff->add);
    }
    else if (const auto* join = command.As<CMD_ADD_FIGHTER>())
    {
        // The record's site moves to its side in place, as the command reads it later.
        FIGHTER_INFO* fighter = join->fighter_info.get();
        const std::optional<uint16_t> ownGroup = GroupOf(session, session.FighterID);
        if (fighter == nullptr || !ownGroup)
        {
            return true;
        }
        const int shift = fighter->group_index == 3 ? 200 : fighter->group_index != *ownGroup ? 100 : 0;
        fighter->pos = static_cast<uint16_t>(std::min<int>(fighter->pos + shift, UINT16_MAX));
        return AddJoiningFighter(session, *fighter);
    }
    return true;
}

} // namespace

void FightDataImpl::ClearData()
{
    CurBoutPlayerSkillId = 0;
    CurBoutPetSkillId = 0;
    m_DebugLog.Clear();
}

FightTrees FightDataImpl::Decode(std::span<const uint8_t> script, FightDataManager& session)
{
    return TestTrees ? TestTrees(script) : DecodeTrees(script, session);
}

FightTrees FightDataImpl::DecodeTrees(std::span<const uint8_t> script, FightDataManager& session)
{
    BeginParse();
    FightTrees trees;
    for (Pooled<ClientCmdDo>& tree : Parse(script, session))
    {
        tree->Parse();
        trees.emplace_back(std::move(tree));
    }
    return trees;
}

std::vector<Pooled<ClientCmdDo>> FightDataImpl::Parse(std::span<const uint8_t> script,
                                                      FightDataManager& session)
{
    // The decoded commands go back to their pools when the trees are built; their list keeps its room
    // for the next bout. Taken out for the call, so a nested parse uses a list of its own.
    std::vector<FightCommand> commands = std::exchange(m_Commands, {});
    FightScript::Decode(script, commands);
    std::vector<Pooled<ClientCmdDo>> trees = Build(commands, session);
    commands.clear();
    m_Commands = std::move(commands);
    return trees;
}

// Builds the trees as the grouping forms the acts: an act's tree, then each child's command in turn.
struct FightDataImpl::TreeBuilder
{
    FightDataImpl& decoder;
    FightDataManager& session;
    const SelectedFightCommands& selected;
    std::vector<Pooled<ClientCmdDo>>& trees;

    void Open(const FightCommand* actDo) { trees.push_back(decoder.MakeAct(actDo, session)); }
    void Child(const FightCommand& child)
    {
        // Only messages have a presentation unit.
        const uint8_t unit = child.Is<CMD_POP_MESSAGE>() ? selected.MessageUnit(&child).value_or(0) : 0;
        trees.back()->AddChildCmd(decoder.MakeResult(child, session, unit));
    }
    void Merge(const FightCommand& lastTarget) { Child(lastTarget); }
};

std::vector<Pooled<ClientCmdDo>> FightDataImpl::Build(std::span<const FightCommand> commands,
                                                      FightDataManager& session)
{
    FightParty party;
    party.ownFighter = session.FighterID;
    party.ownPet = session.SelfPetID;
    party.ownPlayer = static_cast<uint16_t>(BattleManager::Instance().PlayerSelfId);
    party.isFighter = [&session](uint16_t id) { return IsFighter(session, id); };
    // Reused bout after bout; taken out for the call, so a nested build selects into a result of its own.
    SelectedFightCommands selected = std::exchange(m_Selected, {});
    FightCommandSelection::Select(commands, party, selected);

    CurBoutPlayerSkillId = static_cast<int32_t>(selected.playerSkill);
    CurBoutPetSkillId = static_cast<int32_t>(selected.petSkill);
    if (selected.playerLastSkill)
    {
        session.RoleLastUsedSkillId = static_cast<uint16_t>(*selected.playerLastSkill);
    }
    if (selected.petLastSkill)
    {
        session.PetLastUsedSkillId = static_cast<uint16_t>(*selected.petLastSkill);
    }
    for (uint16_t fighter : selected.removeAtBoutEnd)
    {
        session.AddBountEndDelRole(fighter);
    }
    size_t dropped = 0;
    for (const FightCommand* command : selected.kept)
    {
        dropped += ApplyToSession(*command, session) ? 0 : 1;
    }
    if (dropped > 0)
    {
        // One line for the bout, however many joins its script sends past the cap; each new bout has its
        // own line, a repeated one is held as any received value is.
        static CorvaFramework::ReceivedValueLine s_dropped;
        s_dropped.ErrorFor(
            session.Bout,
            "FightDataManager: {0} of the joining fighters of bout {1} dropped, the fight holds {2} "
            "fighters already",
            dropped, session.Bout, session.FightersData().Count());
    }

    // A bare follow-up act is one whose tree would get SkillId 0.
    const auto presentation = [](const CMD_ACT_DO& act) { return ActSkillId(act); };
    std::vector<Pooled<ClientCmdDo>> trees;
    trees.reserve(FightActGrouping::TreesToReserve(selected.kept));
    TreeBuilder builder{*this, session, selected, trees};
    FightActGrouping::Walk(selected.kept, presentation, builder);
    // The pointers point into commands, which the caller may free.
    selected.kept.clear();
    selected.messageUnits.clear();
    m_Selected = std::move(selected);
    return trees;
}

Pooled<ClientCmdDo> FightDataImpl::MakeAct(const FightCommand* actDo, FightDataManager& session)
{
    Pooled<ClientCmdDo> tree = New<ClientCmdDo>(ECmdType::CMD_ACT_DO);
    const CMD_ACT_DO* act = actDo != nullptr ? actDo->As<CMD_ACT_DO>() : nullptr;
    if (act == nullptr)
    {
        return tree;
    }
    const uint32_t used = UsedSkill(*act);
    tree->FighterId = act->fighterId;
    tree->ConfigSkillId = static_cast<int32_t>(used);
    tree->SkillId = ActSkillId(*act);
    tree->Name = SkillName(static_cast<uint16_t>(act->skillId));
    tree->MagicId = act->magicId;
    tree->Projection = act->projection;
    tree->SelfMagicId = act->selfmagicId;
    tree->ActIndex = act->actIndex;
    tree->IsCounter = act->counter == 1;
    tree->IsNormalAttack = act->normal == 1;
    const std::span<const uint16_t> targets = Counted(act->targetIds, act->size);
    tree->Size = static_cast<uint16_t>(targets.size());
    const uint16_t ownSite = SiteOf(session, act->fighterId).value_or(0);
    tree->TargetIds.assign(targets.begin(), targets.end());
    tree->TargetBattleSites.assign(targets.size(), ownSite);
    return tree;
}

Pooled<ClientCmdBase> FightDataImpl::MakeResult(const FightCommand& command, FightDataManager& session,
                                                uint8_t messageUnit)
{
    const auto type = static_cast<ECmdType>(command.Id());
    switch (type)
    {
    case TypeOf<CMD_HP_CHANGE>:
    {
        const auto* c = command.As<CMD_HP_CHANGE>();
        auto hp = New<ClientCmdHpChange>(type);
        hp->MagicID = c->magicId;
        hp->Num = c->num;
        hp->Target = c->targetId;
        hp->UseType = c->type;
        return hp;
    }
    case TypeOf<CMD_DIE>:
    {
        const auto* c = command.As<CMD_DIE>();
        auto die = New<ClientCmdDie>(type);
        die->BattleID = c->targetId;
        die->DieType = c->dieType;
        return die;
    }
    case TypeOf<CMD_RELIVE>:
    {
        const auto* c = command.As<CMD_RELIVE>();
        auto relive = New<ClientCmdRelive>(type);
        relive->MagicId = c->magicId;
        const auto targets = Counted(c->targetIds, c->size);
        const auto nums = Counted(c->nums, c->size);
        relive->Size = static_cast<uint16_t>(std::min(targets.size(), nums.size()));
        relive->TargetIDs.assign(targets.begin(), targets.begin() + relive->Size);
        relive->Nums.assign(nums.begin(), nums.begin() + relive->Size);
        return relive;
    }
    case TypeOf<CMD_BUFF>:
    {
        const auto* c = command.As<CMD_BUFF>();
        auto buff = New<ClientCmdBuff>(type);
        buff->TargetId = c->targetId;
        buff->SkillId = c->skillId;
        buff->BuffId = c->buffId;
        buff->IsAdd = c->add == 1;
        return buff;
    }
    case TypeOf<CMD_ESCAPE>:
    {
        const auto* c = command.As<CMD_ESCAPE>();
        auto escape = New<ClientCmdEscape>(type);
        escape->Result = c->result;
        const auto targets = Counted(c->targetIds, c->size);
        escape->Size = static_cast<uint16_t>(targets.size());
        escape->TargetIds.assign(targets.begin(), targets.end());
        return escape;
    }
    case TypeOf<CMD_DEFEND>:
    {
        const auto* c = command.As<CMD_DEFEND>();
        auto defend = New<ClientCmdDefend>(type);
        defend->TargetId = c->targetId;
        return defend;
    }
    case TypeOf<CMD_MISS>:
    {
        const auto* c = command.As<CMD_MISS>();
        auto miss = New<ClientCmdMiss>(type);
        miss->TargetId = c->targetId;
        return miss;
    }
    case TypeOf<CMD_DEL_WARRIOR>:
    {
        const auto* c = command.As<CMD_DEL_WARRIOR>();
        auto leave = New<ClientCmdDelWarrior>(type);
        leave->TargetId = c->targetId;
        leave->ActionID = c->del_type == 1 ? 22 : 0;
        return leave;
    }
    case TypeOf<CMD_MP_CHANGE>:
    {
        const auto* c = command.As<CMD_MP_CHANGE>();
        auto mp = New<ClientCmdMpChange>(type);
        mp->Target = c->targetId;
        mp->Num = c->num;
        mp->UseType = c->type;
        return mp;
    }
    case TypeOf<CMD_PROTECT>:
    {
        const auto* c = command.As<CMD_PROTECT>();
        auto protect = New<ClientCmdProtect>(type);
        protect->TargetId = c->targetId;
        protect->FighterId = c->fighterId;
        return protect;
    }
    case TypeOf<CMD_POP_MESSAGE>:
    {
        const auto* c = command.As<CMD_POP_MESSAGE>();
        auto message = New<ClientCmdPopMessage>(type);
        message->MsgType = c->msgType;
        message->MsgContent = c->msg;
        message->Attacker = c->fighterId;
        message->ActionID = messageUnit;
        return message;
    }
    case TypeOf<CMD_ADD_FIGHTER>:
    {
        const auto* c = command.As<CMD_ADD_FIGHTER>();
        auto join = New<ClientCmdAddFighter>(type);
        join->SponsorId = c->sponsor_id;
        join->ReplaceTargetID = c->replace_id;
        join->Is_Do_Action = c->is_do_action == 1;
        join->AtackPosSite = SiteOf(session, c->sponsor_id).value_or(0);
        if (const FIGHTER_INFO* fighter = c->fighter_info.get())
        {
            join->FighterInfoId = fighter->fighter_id;
            join->TargetPosSite = fighter->pos;
        }
        return join;
    }
    case TypeOf<CMD_CRITICAL>:
    {
        const auto* c = command.As<CMD_CRITICAL>();
        auto critical = New<ClientCmdCritical>(type);
        critical->TargetID = c->targetId;
        critical->CType = c->ctype;
        return critical;
    }
    case TypeOf<CMD_SP_NUMBER>:
    {
        const auto* c = command.As<CMD_SP_NUMBER>();
        auto sp = New<ClientCmdSpNumber>(type);
        sp->TargetId = c->targetId;
        sp->Num = c->num;
        return sp;
    }
    case TypeOf<CMD_USE_ITEM>:
    {
        const auto* c = command.As<CMD_USE_ITEM>();
        auto item = New<ClientCmdUseItem>(type);
        item->ItemID = c->magicId;
        item->FighterId = c->fighterId;
        item->ItemType = c->iType;
        item->TargetId = c->targetId;
        return item;
    }
    case TypeOf<CMD_LAST_TARGET>:
    {
        const auto* c = command.As<CMD_LAST_TARGET>();
        auto last = New<ClientCmdLastTarget>(type);
        last->TargetId = c->targetId;
        return last;
    }
    case TypeOf<CMD_CATCH>:
    {
        const auto* c = command.As<CMD_CATCH>();
        auto capture = New<ClientCmdCatch>(type);
        capture->TargetId = c->targetId;
        capture->FighterId = c->fighterId;
        capture->Result = c->result;
        return capture;
    }
    case TypeOf<CMD_ACT_FAILED>:
    {
        const auto* c = command.As<CMD_ACT_FAILED>();
        auto failed = New<ClientCmdActFailed>(type);
        failed->FighterId = c->fighterId;
        return failed;
    }
    default:
        // The selection keeps no maximum HP or MP record, and the grouping hands no marker to a tree.
        return {};
    }
}

} // namespace CorvaGame
