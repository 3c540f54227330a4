// The exits: to the role choice, to the server list and out of the game, and the bus notices that ask
// for them.

#include "game/net/NetManager.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/net/NetManagerSupport.h"
#include "protocol/messages/gs_session.h"
#include "protocol/messages/login.h"

namespace CorvaGame
{

using namespace NetManagerSupport;

// The exit requests go out ahead of the queue: the exits that close the connection do so right after,
// and a queued request would be dropped with the connection.
void NetManager::SendExitToSelectRole()
{
    CDebug::Log("SendExitToSelectRole");
    SendExitRequest(2);
}

void NetManager::SendExitGame()
{
    CDebug::Log("SendExitGame");
    SendExitRequest(1);
}

void NetManager::SendLogout()
{
    if (NetModule* net = Modules::Net())
    {
        auto message = NetworkProtocol::LogoutRpt::Create();
        message->info = 0;
        net->SendExitGame(message);
    }
}

void NetManager::ExitToSelectServer()
{
    SendLogout();
    m_LoginAnswerWatch.EndedByClient();
    if (NetModule* net = Modules::Net())
    {
        net->Disconnect(false, 0);
    }
    GoToSelectServer();
}

void NetManager::ReturnLogin()
{
    if (IsInGame())
    {
        SendExitToSelectRole();
    }
    else if (IsInSelectRole())
    {
        ExitToSelectServer();
    }
}

void NetManager::ExitGame()
{
    NetModule* net = Modules::Net();
    if (net == nullptr || !net->IsConnected())
    {
        return;
    }
    if (IsInGame())
    {
        SendExitToSelectRole();
    }
    else if (IsInSelectRole())
    {
        SendLogout();
    }
    else
    {
        return;
    }
    m_LoginAnswerWatch.EndedByClient();
    net->Disconnect(false, 0);
}

void NetManager::OnBackToLoginMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    ReturnLogin();
    Raise(GM::ExitGame);
}

void NetManager::OnBackToSelectRoleMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    CDebug::Log("BackToSelectRole");
    SendExitToSelectRole();
    Raise(GM::BackToSelectRole);
}

void NetManager::OnKickBackToLoginMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    GoToSelectServer();
    Raise(GM::ExitGame);
}

void NetManager::OnForceExitServerListMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    m_LoginAnswerWatch.EndedByClient();
    if (NetModule* net = Modules::Net())
    {
        net->Disconnect(false, 0);
    }
    GoToSelectServer();
}

void NetManager::SendExitRequest(uint8_t exittype)
{
    if (NetModule* net = Modules::Net())
    {
        auto message = NetworkProtocol::ExitGSReq::Create();
        message->exittype = exittype;
        net->SendExitGame(message);
    }
}

} // namespace CorvaGame
