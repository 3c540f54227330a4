// The guild's registration: the manager in the feature registry, its rows of the chat and social
// module, its share of the game server entry and the server clock offset.

#include "game/guild/GuildServices.h"

#include <limits>

#include "game/app/LogicDataManager.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/growth/SkillDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerHooks.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

void RouteMessages()
{
    ManagerRoutes::InstallFactionDataManager<FactionDataManager>();
}

// The skill manager's guild-skill red points read the academy and the own contribution; the channel
// SDK's role uploads carry the guild's name.
void JoinSkillsAndChannel()
{
    SkillHooks& skills = SkillHooks::Current();
    skills.SelfAcademyLevel = []() -> std::optional<uint8_t>
    {
        const auto guild = FactionDataManager::Instance().GetSelfGuildInfo();
        // Building levels are bytes; a larger level names no building row.
        if (!guild || guild->academy_level > std::numeric_limits<uint8_t>::max())
        {
            return std::nullopt;
        }
        return static_cast<uint8_t>(guild->academy_level);
    };
    skills.SelfSurplusContribution = []() -> std::optional<uint32_t>
    {
        const auto& self = FactionDataManager::Instance().m_selfMemberInfo;
        return self ? std::optional<uint32_t>(self->surplus_contrb) : std::nullopt;
    };
    SDKPluginsHooks::Current().SelfGuildName = []() -> std::optional<std::string>
    {
        const auto guild = FactionDataManager::Instance().GetSelfGuildInfo();
        return guild ? std::optional<std::string>(guild->name) : std::nullopt;
    };
}

} // namespace

void RegisterGuildServices()
{
    LogicDataManager::RegisterFeature("FactionDataManager", 12,
                                      []() -> IBaseDataManager& { return FactionDataManager::Instance(); });
    RouteMessages();
    JoinSkillsAndChannel();
    GameServerHooks& server = GameServerHooks::Current();
    server.SetServerTimeOffset = [](int32_t offset)
    { FactionDataManager::Instance().m_timeInternal = offset; };
    // The channel SDK manager answers the same entry.
    server.RegisterMsg = [previous = server.RegisterMsg]
    {
        FactionDataManager::Instance().RegisterMsg();
        if (previous)
        {
            previous();
        }
    };
}

} // namespace CorvaGame
