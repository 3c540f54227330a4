// Arbitrary fight scripts through the decode loop, the selection of the commands the fight client
// acts on and their grouping into acts. The first byte chooses the own fighter (low three bits)
// and the own pet (next three); fighters 1 to 15 are in the fighter table; an act's presentation
// id is its skill's lowest bit. The rest is the script.
#include "framework/log/CDebug.h"
#include "framework/net/WireWriter.h"
#include "protocol/dispatch/FightScript.h"
#include "protocol/fight/FightActGrouping.h"
#include "protocol/fight/FightCommandSelection.h"
#include "protocol/fight/FightCommandValues.h"
#include "protocol/messages/FightDataMessages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using namespace NetworkProtocol;
using CorvaFramework::CDebug;
using CorvaFramework::LogKind;

namespace
{

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fight script: %s\n", what);
    std::abort();
}

std::vector<uint8_t> Encode(const std::vector<FightCommand>& commands)
{
    CorvaFramework::WireWriter writer;
    for (const FightCommand& command : commands)
    {
        writer.Write<uint16_t>(FightCommand::ModuleId);
        writer.Write<uint16_t>(command.Id());
        command.Message().WriteBody(writer);
    }
    return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
}

// Once decoded and encoded (which settles replaced text characters), a script comes back whole.
void CheckRoundTrip(const std::vector<FightCommand>& commands)
{
    const std::vector<uint8_t> once = Encode(commands);
    const auto again = FightScript::Decode(once);
    if (again.size() != commands.size() || Encode(again) != once)
    {
        Fail("round trip differs");
    }
}

// Each kept command joins one act once; separators none; an act's CMD_ACT_DO is dropped only
// when its bare follow-up merged into the act before.
void CheckActs(const SelectedFightCommands& selected, const std::vector<FightAct>& acts)
{
    std::map<const FightCommand*, int> seen;
    for (const FightAct& act : acts)
    {
        if (act.actDo != nullptr && ++seen[act.actDo] != 1)
        {
            Fail("an act starts twice");
        }
        size_t hpChanges = 0;
        for (size_t i = 0; i < act.children.size(); ++i)
        {
            ++seen[act.children[i]];
            hpChanges += act.children[i]->Is<CMD_HP_CHANGE>() ? 1 : 0;
            (void)FightActGrouping::CriticalOf(act, i);
        }
        size_t parts = 0;
        for (const SummedHpChange& sum : FightActGrouping::SumHpChanges(act))
        {
            parts += sum.parts.size();
        }
        if (parts != hpChanges)
        {
            Fail("HP changes lost in their sums");
        }
    }
    for (const FightCommand* command : selected.kept)
    {
        if (!FightCommandSelection::IsHandled(command->Id()) || command->Is<CMD_AUTO_EFFECT>())
        {
            Fail("a command the fight client does not play is kept");
        }
        const int times = seen[command];
        const bool separator = command->Is<CMD_ACT_START>() || command->Is<CMD_ACT_END>();
        const bool act = command->Is<CMD_ACT_DO>();
        if (separator ? times != 0 : act ? times > 1 : times != 1)
        {
            Fail("a command joins the acts wrongly");
        }
    }
}

void TouchValues(const std::vector<FightCommand>& commands, uint8_t party)
{
    for (const FightCommand& command : commands)
    {
        if (const auto* act = command.As<CMD_ACT_DO>())
        {
            (void)FightCommandValues::UsedSkill(*act);
            (void)FightCommandValues::ShowsSkillName(*act);
        }
        else if (const auto* hp = command.As<CMD_HP_CHANGE>())
        {
            if (FightCommandValues::ApplyChange(party, 200, hp->num) > 200)
            {
                Fail("a change beyond the maximum");
            }
            (void)FightCommandValues::ShownAmount(hp->num);
        }
        else if (const auto* add = command.As<CMD_ADD_FIGHTER>())
        {
            const int32_t seat =
                FightCommandValues::JoiningSeat(add->fighter_info->pos, add->fighter_info->group_index, 1);
            if (seat < add->fighter_info->pos)
            {
                Fail("a seat wrapped");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        CDebug::SetConsole([](LogKind, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1)
    {
        return 0;
    }
    const uint8_t partyByte = data[0];
    const auto commands = FightScript::Decode(std::span<const uint8_t>(data + 1, size - 1));
    CheckRoundTrip(commands);

    const FightParty party{static_cast<uint16_t>(partyByte & 7), static_cast<uint16_t>((partyByte >> 3) & 7),
                           [](uint16_t id) { return id >= 1 && id <= 15; },
                           static_cast<uint16_t>(partyByte & 7)};
    const auto selected = FightCommandSelection::Select(commands, party);
    const auto acts = FightActGrouping::Group(selected.kept, [](const CMD_ACT_DO& act)
                                              { return static_cast<int32_t>(act.skillId & 1); });
    CheckActs(selected, acts);
    TouchValues(commands, partyByte);
    return 0;
}
