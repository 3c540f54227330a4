/*
 * Gives the login and role states helpers without state of their own: the bus, network module,
 * hooks and data are looked up anew on each call. Where the bus, module, hook or machine is
 * absent, a helper does nothing, and SendGetRoleListReq returns false. The chosen server is known
 * only by group id and name in GameDataManager; ChosenServer turns these into a record, and
 * SaveServerArchiver writes the same choice to the archive.
 */
#include "game/app/GameStateSupport.h"

#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/UserArchiveHooks.h"
#include "protocol/messages/ClientDBMessages.h"
#include "tables/launcher.h"

namespace CorvaGame::GameStateSupport
{

void Listen(NOTIFY id, const CorvaFramework::OnMessage& call)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->UnRegister(id, call);
        bus->Register(id, call);
    }
}

void StopListening(NOTIFY id, const CorvaFramework::OnMessage& call)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->UnRegister(id, call);
    }
}

void OpenWnd(const std::string& name)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(NOTIFY::OpenWnd, name);
    }
}

void CloseWnd(const std::string& name)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(NOTIFY::CloseWnd, name);
    }
}

void SendGM(GM id)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(id);
    }
}

void Fire(GameStateBase& state, GameState key)
{
    if (state.FSM() != nullptr)
    {
        state.FSM()->Transition(key);
    }
}

bool SendGetRoleListReq()
{
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    if (net == nullptr)
    {
        return false;
    }
    auto request = NetworkProtocol::GetRoleListReq::Create();
    return net->Send(request);
}

void RequestEnterGame(uint64_t guid)
{
    if (const auto& request = GameStateHooks::Current().RequestEnterGame)
    {
        request(guid);
    }
}

// The record stays owned by the server list: the caller gets a plain pointer that it must not
// delete, and has to test it for null.
const ServerData* ChosenServer()
{
    const GameDataManager& data = GameDataManager::Instance();
    const auto list = ServerListDataPool::Instance().Get(data.GroupID);
    if (!list)
    {
        return nullptr;
    }
    for (const auto& server : list->ServerInfo)
    {
        // Null records are passed over, and of two records with the same name the first wins.
        if (server && server->ServerName == data.ServerName)
        {
            return server.get();
        }
    }
    return nullptr;
}

void Connect(const ServerData& server)
{
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Connect(server.ServerIP, server.ServerPort);
    }
}

void SaveServerArchiver()
{
    // Tested once ahead of the three entries, so without a hook none of them is written.
    const auto& set = UserArchiveHooks::Current().SetArchiver;
    if (!set)
    {
        return;
    }
    // The group is stored as text with a suffix, not as a bare number: GroupID 3 becomes "3_test".
    const GameDataManager& data = GameDataManager::Instance();
    set("groupID", std::to_string(data.GroupID) + "_test");
    set("serverName", data.ServerName);
    set("areaID", std::to_string(data.AreaID()));
}

} // namespace CorvaGame::GameStateSupport
