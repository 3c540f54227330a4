// The guild's registration: the manager in the feature registry, its rows of the chat and social
// module, its share of the game server entry and the server clock offset.

#include "game/guild/GuildServices.h"

#include "game/app/LogicDataManager.h"
#include "game/guild/FactionDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerHooks.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (FactionDataManager::*operation)(const Message&))
{
    InstallManagerOperation<ClientCSRouting, Id>(slot, operation);
}

void RouteMessages()
{
    using M = FactionDataManager;
    Forward<GuildAck::protocolid>("FactionDataManager.OnRecv_GUILDInfo", &M::OnRecv_GUILDInfo);
    Forward<GuildListAck::protocolid>("FactionDataManager.OnRecvGuildListAck", &M::OnRecvGuildListAck);
    Forward<GuildMemberListntf::protocolid>("FactionDataManager.OnRecv_GuildMemberListntf",
                                            &M::OnRecv_GuildMemberListntf);
    Forward<GuildMemberListAck::protocolid>("FactionDataManager.OnRecv_GuildMemberListAck",
                                            &M::OnRecv_GuildMemberListAck);
    Forward<GuildApplicantListntf::protocolid>("FactionDataManager.OnRecv_ApplicationListNtf",
                                               &M::OnRecv_ApplicationListNtf);
    Forward<GuildApplicantListAck::protocolid>("FactionDataManager.OnRecv_ApplicationListAck",
                                               &M::OnRecv_ApplicationListAck);
    Forward<GuildOneKeyJoinNtf::protocolid>("FactionDataManager.OnRecvGuildOneKeyJoinNtf",
                                            &M::OnRecvGuildOneKeyJoinNtf);
    Forward<GuildInviteReq::protocolid>("FactionDataManager.OnRecv_InviteJoinFaction",
                                        &M::OnRecv_InviteJoinFaction);
    Forward<GuildInviteNtf::protocolid>("FactionDataManager.OnRecv_InviteJoinNtf", &M::OnRecv_InviteJoinNtf);
    Forward<GuildOperateAck::protocolid>("FactionDataManager.OnRecvGuildOperateAck",
                                         &M::OnRecvGuildOperateAck);
    Forward<GuildApplicantGuildListNtf::protocolid>("FactionDataManager.OnRecvGuildApplicantGuildListNtf",
                                                    &M::OnRecvGuildApplicantGuildListNtf);
}

} // namespace

void RegisterGuildServices()
{
    LogicDataManager::RegisterFeature("FactionDataManager",
                                      []() -> IBaseDataManager& { return FactionDataManager::Instance(); });
    RouteMessages();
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
