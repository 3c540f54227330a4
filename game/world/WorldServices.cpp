#include "game/world/WorldServices.h"

#include "game/app/InGameState.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/world/GameSceneManager.h"
#include "game/world/MapEntry.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

GameSceneManager* Managers::Scene()
{
    return Client::Exists() ? Get<GameSceneManager>(ManagerType::GameSceneManager) : nullptr;
}

void RegisterWorldServices()
{
    ManagerFactory::Register<GameSceneManager>("CorvaGame.GameSceneManager");
    InGameStateHooks::Current().UnloadScene = []
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->UnLoadScene();
        }
    };
    ClientResourceHooks::Current().SceneKeyName = []
    {
        GameSceneManager* scene = Managers::Scene();
        return scene != nullptr ? scene->KeyName() : std::string();
    };
    ClientResourceHooks::Current().ClearSceneEndCall = []
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->ClearAddEndCall();
        }
    };
    using namespace NetworkProtocol;
    GameServerRouting::Install<EnterMapNtf::protocolid>("world", &MapEntry::OnRecv_EnterMapNtf);
    GameServerRouting::Install<NotifyMapEffect::protocolid>("world", &MapEntry::OnRecv_NotifyMapEffect);
    GameServerRouting::Install<JumpPointNtf::protocolid>("world", &MapEntry::OnRecv_JumpPointNtf);
}

} // namespace CorvaGame
