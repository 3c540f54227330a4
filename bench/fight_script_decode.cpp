// One bout's fight script through the session's own decoder, over its fighter table and skill rows: the
// records decoded, those the client plays selected and grouped into acts, and each act made a tree of
// pooled client commands, given back after.
// The bout: twelve acts of three targets each (a critical mark and a damage per target, a death, a buff and
// the last target), between start and end markers; 122 records.
//
// The baseline decodes the same records by hand into plain structs, one act with its results a struct,
// grouped the same way (an act takes the results after it up to its last target), and does the same
// session work: the same queries of the session (fighters, sites, skill presentation and name) and the same
// updates (death types, buffs, last used skills), and a damage after a critical mark takes the mark.
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "game/app/Managers.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleWeapon.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/fight_session.h"
#include "tables/skills.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace
{

using namespace NetworkProtocol;
using CorvaFramework::WireReader;
using CorvaFramework::WireWriter;

constexpr int kActs = 12;
constexpr int kTargets = 3;

template <class C> void Put(WireWriter& writer, const C& command)
{
    writer.Write<uint16_t>(C::moudleid);
    writer.Write<uint16_t>(C::protocolid);
    command.WriteBody(writer);
}

std::vector<uint8_t> Bout()
{
    WireWriter writer;
    Put(writer, *CMD_ACT_START::Create());
    for (int act = 0; act < kActs; ++act)
    {
        const uint16_t actor = static_cast<uint16_t>(1 + act % 5);
        auto doing = CMD_ACT_DO::Create();
        doing->fighterId = actor;
        doing->skillId = 1001;
        doing->size = kTargets;
        for (int t = 0; t < kTargets; ++t)
        {
            doing->targetIds.push_back(static_cast<uint16_t>(101 + (act + t) % 5));
        }
        Put(writer, *doing);
        for (uint16_t target : doing->targetIds)
        {
            auto critical = CMD_CRITICAL::Create();
            critical->targetId = target;
            critical->ctype = 1;
            Put(writer, *critical);
            auto damage = CMD_HP_CHANGE::Create();
            damage->targetId = target;
            damage->num = 120;
            damage->type = 2;
            Put(writer, *damage);
        }
        auto die = CMD_DIE::Create();
        die->targetId = doing->targetIds.front();
        Put(writer, *die);
        auto buff = CMD_BUFF::Create();
        buff->targetId = actor;
        buff->buffId = 900;
        buff->add = 1;
        Put(writer, *buff);
        auto last = CMD_LAST_TARGET::Create();
        last->targetId = doing->targetIds.back();
        Put(writer, *last);
    }
    Put(writer, *CMD_ACT_END::Create());
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The fight session with fighters 1 to 5 on our side, 101 to 105 on theirs, 1 the own fighter and 2 its
// pet, and skill 1001 its own presentation; no fight roles. The queries and updates the baseline makes of
// it are those the decoder makes.
class Session
{
public:
    Session()
    {
        auto row = std::make_shared<skill>();
        row->Id = 1001;
        row->Role1Effect1 = 1001;
        skillDataPool::Instance().Add(1001, row);
        m_Session.FighterID = 1;
        m_Session.SelfPetID = 2;
        for (uint16_t side = 0; side < 2; ++side)
        {
            for (uint16_t i = 1; i <= 5; ++i)
            {
                auto fighter = FIGHTER_INFO::Create();
                fighter->fighter_id = static_cast<uint16_t>(100 * side + i);
                fighter->pos = fighter->fighter_id;
                fighter->group_index = static_cast<uint16_t>(side + 1);
                m_Session.AddFighter(*fighter);
            }
        }
    }

    CorvaGame::FightDataManager& Fight() { return m_Session; }
    uint16_t OwnFighter() const { return m_Session.FighterID; }
    uint16_t OwnPet() const { return m_Session.SelfPetID; }
    bool IsFighter(uint16_t id) const { return m_Session.TryGetFightInfo(id) != nullptr; }
    std::optional<uint16_t> SiteOf(uint16_t id) const
    {
        const auto record = m_Session.TryGetFightInfo(id);
        return record != nullptr ? std::optional<uint16_t>(record->pos) : std::nullopt;
    }
    void SetDieType(uint16_t id, int32_t dieType)
    {
        if (const auto record = m_Session.TryGetFightInfo(id))
        {
            record->die_type = dieType;
        }
    }
    // No role manager here, so no buff reaches the bus, as in the decoder.
    static void OnBuff(uint16_t, uint32_t, uint8_t) { benchmark::DoNotOptimize(CorvaGame::Managers::Role()); }
    void SetRoleLastUsedSkillId(uint16_t skill) { m_Session.RoleLastUsedSkillId = skill; }
    void SetPetLastUsedSkillId(uint16_t skill) { m_Session.PetLastUsedSkillId = skill; }
    static int32_t SkillConfigId(uint16_t skill, uint16_t actor)
    {
        const CorvaGame::Role* role = CorvaGame::BattleManager::Instance().GetRoleByBattleID(actor);
        const CorvaGame::RoleWeapon* weapon = role != nullptr ? role->Weapon() : nullptr;
        return CorvaGame::ActionParser::GetSkillConfigId(skill, role != nullptr ? role->TemplateID() : 0,
                                                         weapon != nullptr ? weapon->WeaponIndex() : 0);
    }
    static std::string SkillName(uint16_t skill)
    {
        const auto row = skillDataPool::Instance().Get(skill);
        return row != nullptr ? row->Name : std::string();
    }

private:
    CorvaGame::FightDataManager& m_Session = CorvaGame::FightDataManager::Instance();
};

void BM_FightScriptDecode(benchmark::State& state)
{
    const std::vector<uint8_t> script = Bout();
    Session session;
    CorvaGame::FightDataImpl& decoder = session.Fight().FightDataParser;
    size_t trees = 0;
    for (auto _ : state)
    {
        decoder.ClearData();
        auto bout = decoder.Parse(script, session.Fight());
        trees = bout.size();
        benchmark::DoNotOptimize(bout.data());
    }
    if (trees != kActs)
    {
        state.SkipWithError("the bout did not give one tree per act");
    }
    state.counters["records"] = static_cast<double>(2 + kActs * (4 + 2 * kTargets));
}
BENCHMARK(BM_FightScriptDecode);

// One result of an act, the fields its client command gets.
struct PlainResult
{
    uint16_t kind = 0;
    uint16_t target = 0;
    int32_t num = 0;
    uint32_t magic = 0;
    uint32_t skill = 0;
    uint32_t value = 0;
    uint8_t flag = 0;
    // A damage right after a critical mark takes the mark's target and type.
    int32_t criticalTarget = 0;
    int32_t criticalType = -1;
};

// One act as its tree's root gets it: the skill's presentation and name from the session, the targets
// with the actor's site beside each.
struct PlainAct
{
    uint16_t fighter = 0;
    int32_t configSkill = 0;
    int32_t skill = 0;
    std::string name;
    uint32_t magic = 0;
    int16_t projection = -1;
    uint32_t selfMagic = 0;
    int32_t actIndex = -1;
    bool counter = false;
    bool normal = false;
    std::vector<uint16_t> targets;
    std::vector<uint16_t> sites;
    std::vector<PlainResult> results;
};

// The same session queries and updates as the production decode: acts only of known fighters, the own
// fighter's and pet's skills, death types and buffs handed to the session. The bout holds no bare
// follow-up act, no message and no joining fighter, so their rules are left out.
std::vector<PlainAct> HandDecode(std::span<const uint8_t> script, Session& host)
{
    std::vector<PlainAct> acts;
    WireReader reader(script);
    PlainAct* open = nullptr;
    const uint16_t ownFighter = host.OwnFighter();
    const uint16_t ownPet = host.OwnPet();
    std::optional<uint32_t> playerLast;
    std::optional<uint32_t> petLast;
    while (reader.Remaining() > 0)
    {
        reader.Read<uint16_t>();
        const uint16_t id = reader.Read<uint16_t>();
        PlainResult result;
        result.kind = id;
        switch (id)
        {
        case CMD_ACT_START::protocolid:
        case CMD_ACT_END::protocolid:
            if (open != nullptr && open->fighter != 0)
            {
                open = nullptr;
            }
            continue;
        case CMD_ACT_DO::protocolid:
        {
            const uint16_t fighter = reader.Read<uint16_t>();
            const uint32_t skill = reader.Read<uint32_t>();
            const uint32_t magic = reader.Read<uint32_t>();
            const uint8_t projection = reader.Read<uint8_t>();
            const uint32_t selfMagic = reader.Read<uint32_t>();
            const uint8_t actIndex = reader.Read<uint8_t>();
            const uint8_t normal = reader.Read<uint8_t>();
            const uint8_t counter = reader.Read<uint8_t>();
            const uint16_t size = reader.Read<uint16_t>();
            std::vector<uint16_t> targets;
            targets.reserve(size);
            for (uint16_t i = 0; i < size; ++i)
            {
                targets.push_back(reader.Read<uint16_t>());
            }
            if (fighter == 0 || !host.IsFighter(fighter))
            {
                continue;
            }
            const uint32_t used = normal != 0 ? 1u : skill;
            if (fighter != 0 && (fighter == ownFighter || fighter == ownPet) && normal == 0 && skill >= 3)
            {
                (fighter == ownFighter ? playerLast : petLast) = skill;
            }
            PlainAct& act = acts.emplace_back();
            act.fighter = fighter;
            act.configSkill = static_cast<int32_t>(used);
            act.skill = host.SkillConfigId(static_cast<uint16_t>(used), fighter);
            act.name = host.SkillName(static_cast<uint16_t>(skill));
            act.magic = magic;
            act.projection = projection;
            act.selfMagic = selfMagic;
            act.actIndex = actIndex;
            act.counter = counter == 1;
            act.normal = normal == 1;
            act.sites.assign(targets.size(), host.SiteOf(fighter).value_or(0));
            act.targets = std::move(targets);
            open = &act;
            continue;
        }
        case CMD_HP_CHANGE::protocolid:
            result.magic = reader.Read<uint32_t>();
            result.target = reader.Read<uint16_t>();
            result.num = reader.Read<int32_t>();
            result.flag = static_cast<uint8_t>(reader.Read<int8_t>());
            break;
        case CMD_DIE::protocolid:
            result.target = reader.Read<uint16_t>();
            result.flag = reader.Read<uint8_t>();
            if (host.IsFighter(result.target))
            {
                host.SetDieType(result.target, result.flag);
            }
            break;
        case CMD_BUFF::protocolid:
            result.target = reader.Read<uint16_t>();
            result.skill = reader.Read<uint32_t>();
            result.value = reader.Read<uint32_t>();
            result.flag = reader.Read<uint8_t>();
            host.OnBuff(result.target, result.value, result.flag);
            break;
        case CMD_CRITICAL::protocolid:
            result.target = reader.Read<uint16_t>();
            result.flag = reader.Read<uint8_t>();
            break;
        case CMD_LAST_TARGET::protocolid:
            result.target = reader.Read<uint16_t>();
            break;
        default:
            return acts;
        }
        if (open == nullptr)
        {
            open = &acts.emplace_back();
        }
        if (id == CMD_HP_CHANGE::protocolid && !open->results.empty() &&
            open->results.back().kind == CMD_CRITICAL::protocolid)
        {
            result.criticalTarget = open->results.back().target;
            result.criticalType = open->results.back().flag;
        }
        open->results.push_back(result);
        if (id == CMD_LAST_TARGET::protocolid)
        {
            open = nullptr;
        }
    }
    if (playerLast)
    {
        host.SetRoleLastUsedSkillId(static_cast<uint16_t>(*playerLast));
    }
    if (petLast)
    {
        host.SetPetLastUsedSkillId(static_cast<uint16_t>(*petLast));
    }
    return acts;
}

void BM_FightScriptDecode_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t> script = Bout();
    Session session;
    size_t acts = 0;
    for (auto _ : state)
    {
        auto bout = HandDecode(script, session);
        acts = bout.size();
        benchmark::DoNotOptimize(bout.data());
    }
    if (acts != kActs)
    {
        state.SkipWithError("the bout did not give one act per act record");
    }
}
BENCHMARK(BM_FightScriptDecode_Baseline);

} // namespace
