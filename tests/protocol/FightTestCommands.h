#pragma once
// Fight-script commands built in code for the fight tests, and a short notation for scripts:
// S and E separators, D3 an act of fighter 3 (D3/0 with skill 0, D3c a counter-attack),
// H12 an HP loss of fighter 12 (H12- a gain), C12 critical, L12 last target, B12 buff,
// X12 death, F12 defend, M12 miss, U12 and V12 a new maximum HP and MP, J20 fighter 20 joining
// without sponsor.

#include "framework/net/WireWriter.h"
#include "protocol/fight/FightCommand.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/fight_session.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace FightTest
{

using NetworkProtocol::FightCommand;

template <class C> FightCommand Make(const std::function<void(C&)>& fill = {})
{
    auto command = C::Create();
    if (fill)
    {
        fill(*command);
    }
    return FightCommand(std::move(command));
}

inline FightCommand ActDo(uint16_t actor, uint32_t skill = 100, uint8_t counter = 0, uint8_t normal = 0)
{
    return Make<NetworkProtocol::CMD_ACT_DO>(
        [&](auto& c)
        {
            c.fighterId = actor;
            c.skillId = skill;
            c.counter = counter;
            c.normal = normal;
        });
}

inline FightCommand HpChange(uint16_t target, int32_t num, int8_t type = 2)
{
    return Make<NetworkProtocol::CMD_HP_CHANGE>(
        [&](auto& c)
        {
            c.targetId = target;
            c.num = num;
            c.type = type;
        });
}

template <class C> FightCommand Targeting(uint16_t target)
{
    return Make<C>([&](C& c) { c.targetId = target; });
}

// One command of the notation.
inline FightCommand Parse(const std::string& token)
{
    using namespace NetworkProtocol;
    const char kind = token[0];
    const uint16_t id = static_cast<uint16_t>(token.size() > 1 ? std::stoi(token.substr(1)) : 0);
    switch (kind)
    {
    case 'S':
        return Make<CMD_ACT_START>();
    case 'E':
        return Make<CMD_ACT_END>();
    case 'D':
        return ActDo(id, token.find("/0") != std::string::npos ? 0 : 100, token.back() == 'c' ? 1 : 0);
    case 'H':
        return HpChange(id, token.back() == '-' ? -10 : 10);
    case 'C':
        return Targeting<CMD_CRITICAL>(id);
    case 'L':
        return Targeting<CMD_LAST_TARGET>(id);
    case 'B':
        return Targeting<CMD_BUFF>(id);
    case 'X':
        return Targeting<CMD_DIE>(id);
    case 'F':
        return Targeting<CMD_DEFEND>(id);
    case 'M':
        return Targeting<CMD_MISS>(id);
    case 'U':
        return Make<CMD_UPDATE_MAX_HP>(
            [&](auto& c)
            {
                c.targetId = id;
                c.max_num = 200;
                c.num = 150;
            });
    case 'V':
        return Make<CMD_UPDATE_MAX_MP>(
            [&](auto& c)
            {
                c.targetId = id;
                c.max_num = 80;
                c.num = 40;
            });
    case 'J':
        return Make<CMD_ADD_FIGHTER>(
            [&](auto& c)
            {
                c.fighter_info = FIGHTER_INFO::Create();
                c.fighter_info->fighter_id = id;
                c.fighter_info->pos = 5;
                c.fighter_info->dye = DYE_INFO::Create();
            });
    default:
        throw std::invalid_argument("unknown fight test token " + token);
    }
}

// A script in the notation, kept with its tokens so that results can be written back in it.
struct Script
{
    explicit Script(const std::string& text)
    {
        std::istringstream words(text);
        for (std::string token; words >> token;)
        {
            tokens.push_back(token);
            commands.push_back(Parse(token));
        }
        for (const FightCommand& command : commands)
        {
            all.push_back(&command);
        }
    }
    Script(const Script&) = delete;

    // The script's records as the server sends them.
    std::vector<uint8_t> Encoded() const
    {
        CorvaFramework::WireWriter writer;
        for (const FightCommand& command : commands)
        {
            writer.Write<uint16_t>(FightCommand::ModuleId);
            writer.Write<uint16_t>(command.Id());
            command.Message().WriteBody(writer);
        }
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }

    const std::string& TokenOf(const FightCommand* command) const
    {
        return tokens.at(static_cast<size_t>(command - commands.data()));
    }

    std::vector<std::string> tokens;
    std::vector<FightCommand> commands;
    std::vector<const FightCommand*> all;
};

} // namespace FightTest
