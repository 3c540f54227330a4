/*
 * Handles three map messages from the game server. The enter message does the real work: it checks
 * the map name, skips the load when that map is already loaded, and otherwise announces the exit,
 * shows the loading screen, starts the scene load and tells the scripts, in that order. The other
 * two messages are forwarded to the scene manager and the particle module. Modules and managers
 * are looked up at each use and skipped when absent.
 */
#include "game/world/MapEntry.h"

#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ParticleModule.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/net/GameServerHooks.h"
#include "game/net/NetManager.h"
#include "game/world/GameSceneManager.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/ServerResourceName.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

bool KernelUp()
{
    return CorvaFramework::Kernels::Modules() != nullptr;
}

using FeatureSupport::Raise;

// Runs either at once or later as the scene load's callback, so it looks the client up when it is
// called and does nothing if there is none.
void AddLoadingEnd()
{
    if (Client::Exists())
    {
        Client::Instance().OnAddLoadingEnd();
    }
}

} // namespace

void MapEntry::OnRecv_EnterMapNtf(NetworkProtocol::EnterMapNtf& protocol)
{
    const std::string logic = protocol.logic;
    if (!NetworkProtocol::ServerResourceName::IsPlainName(logic))
    {
        static CorvaFramework::ReceivedValueLine s_notPlain;
        // Kept across calls, and the refused name passes through LogSafeText because it came off
        // the wire.
        s_notPlain.Error("EnterMapNtf: the map name \"{0}\" is not a plain name; nothing loads",
                         CorvaFramework::LogSafeText(logic));
        return;
    }
    if (NetManager* net = Managers::Net())
    {
        net->SetAutoReconnectLoginInGameFlag(false);
    }
    GameSceneManager* scene = Managers::Scene();
    // Empty when there is no scene manager; OnExitMap below then receives an empty name for the
    // old map.
    const std::string loaded = scene != nullptr ? scene->KeyName() : std::string();
    const auto row = mapDataPool::Instance().GetMapByKeyName(logic);
    // The server sends the map again after a login during play. The scene stays, but the loading
    // end must still be reported.
    if (row != nullptr && row->KeyName == loaded)
    {
        CDebug::Log("游戏中重新登陆，无需重复加载 : {0}", loaded);
        AddLoadingEnd();
        return;
    }
    CDebug::Test("EnterMap={0} :", logic);
    if (row != nullptr)
    {
        if (Client::Exists())
        {
            Client::Instance().OnExitMap(loaded, row->KeyName);
        }
    }
    std::function<void()> end;
    // A reference, so clearing it below changes the shared flag and later entries take the other
    // branch.
    bool& firstEnter = GameServerHooks::FirstEnter();
    if (firstEnter)
    {
        firstEnter = false;
        // On the first entry the end is reported before the load starts and LoadScene gets an
        // empty function. On later entries the report is handed to LoadScene as its callback.
        AddLoadingEnd();
    }
    else
    {
        end = [] { AddLoadingEnd(); };
    }
    Raise(NOTIFY::ScriptRefresh, std::string("Loading"), std::string("2,0,100,"));
    Raise(GM::Loading, true, int32_t{0}, int32_t{100}, std::string());
    if (KernelUp())
    {
        if (CorvaFramework::LoadingModule* loading = CorvaFramework::Modules::Loading())
        {
            loading->SetMapKey(logic);
        }
    }
    CDebug::Test("add time :{0}", Platform::Engine::Time::GameTime());
    if (scene != nullptr)
    {
        scene->OnClearJumpPointState();
        scene->LoadScene(logic, end);
    }
    if (CorvaFramework::LuaModule* script = CorvaFramework::Modules::Script())
    {
        const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(logic)};
        // Called after LoadScene has returned, and also when there is no scene manager to load
        // anything.
        script->CallFunction("WillEnterScene", &args);
    }
}

void MapEntry::OnRecv_JumpPointNtf(NetworkProtocol::JumpPointNtf& protocol)
{
    if (GameSceneManager* scene = Managers::Scene())
    {
        // Only the value 1 shows the point; any other number hides it.
        scene->OnJumpPointNtf(protocol.jump_point_id, protocol.show == 1);
    }
}

void MapEntry::OnRecv_NotifyMapEffect(NetworkProtocol::NotifyMapEffect& protocol)
{
    if (CorvaFramework::ParticleModule* particles = CorvaFramework::Modules::Particle())
    {
        particles->OnRecv_NotifyMapEffect(protocol);
    }
}

} // namespace CorvaGame
